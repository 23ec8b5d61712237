#pragma once

#include "app/app_lock.h"

class AuthService;

// The app lock of the root, served by AuthService and its lock screen.
class AuthLock final : public AppLock {
public:
    explicit AuthLock(AuthService& auth)
        : m_auth(auth) {}

    QCoro::Task<bool> isSecurityRequired() override;
    void recordBackgroundTimestamp() override;
    bool shouldLockOnResume() override;
    QWidget* createLockScreen(std::function<void()> onAuthenticated) override;

private:
    AuthService& m_auth;
};
