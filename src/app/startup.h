#pragma once

#include <QCoroTask>

#include <chrono>
#include <functional>

class QWidget;

// The services start-up reaches. Every slot is optional: an empty one skips its step. Each
// step runs in its own guard: an exception becomes its diagnostic line and start-up goes on.
struct StartupHooks {
    // AuthService.isSecurityRequired; waited for at most kLockCheckTimeout (then: no lock).
    std::function<QCoro::Task<bool>()> isSecurityRequired;
    // NotificationService.initialize; started kNotificationDelay after start, waited for at
    // most kNotificationTimeout (the initialisation itself goes on).
    std::function<QCoro::Task<>()> initializeNotifications;
    // After the first frame, in this order: DefaultDataService.seedDefaultDataIfEmpty,
    // PaymentRepository.initialize (the loading page covers the gap), the system watchers
    // (connectivity, appearance), SyncService.initialize (also restores the cloud session; not
    // waited for).
    std::function<void()> seedDefaultData;
    std::function<void()> initializeRepository;
    std::function<void()> startSystemWatchers;
    std::function<QCoro::Task<>()> initializeSync;
};

namespace Startup {

using namespace std::chrono_literals;
inline constexpr std::chrono::milliseconds kLockCheckTimeout = 1000ms;
inline constexpr std::chrono::milliseconds kNotificationDelay = 2000ms;
inline constexpr std::chrono::milliseconds kNotificationTimeout = 4000ms;
inline constexpr std::chrono::milliseconds kFirstFrameWait = 1000ms;

// Step 4b: the answer of the lock check, false on failure or after `timeout`.
QCoro::Task<bool> checkSecurityRequired(std::function<QCoro::Task<bool>()> check,
                                        std::chrono::milliseconds timeout = kLockCheckTimeout);

// Steps 5 to 7: the background work, none of it waited for. What the first frame does not
// need waits for `window` to be painted (or kFirstFrameWait, for a window that never shows).
void startBackgroundTasks(const StartupHooks& hooks);
void startAfterFirstFrame(QWidget& window, const StartupHooks& hooks);

} // namespace Startup

// The program: start sequence, root window, event loop; the exit code.
int runKavrel(int argc, char** argv);
