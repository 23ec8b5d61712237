#pragma once

#include <QCoroTask>

#include <functional>

class QWidget;

// What the application root needs from the app lock: whether a lock is set, the background
// time bookkeeping and the lock screen. An adapter over AuthService and AuthScreen implements
// it; without one the program never locks.
class AppLock {
public:
    virtual ~AppLock() = default;

    // True when a lock is configured. Start-up waits for it at most one second.
    virtual QCoro::Task<bool> isSecurityRequired() = 0;
    // The program went to the background (inactive or hidden).
    virtual void recordBackgroundTimestamp() = 0;
    // The program came back: is the lock due?
    virtual bool shouldLockOnResume() = 0;
    // A new lock screen that calls `onAuthenticated` once the user got in.
    virtual QWidget* createLockScreen(std::function<void()> onAuthenticated) = 0;
};
