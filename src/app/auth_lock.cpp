/*
 * Forwards each AppLock call to the held AuthService; its security check returns at once and is
 * only wrapped as a coroutine that finishes immediately.
 */
#include "app/auth_lock.h"

#include "services/auth_service.h"
#include "ui/lock/auth_screen.h"

QCoro::Task<bool> AuthLock::isSecurityRequired() {
    const bool required = m_auth.isSecurityRequired();
    co_return required;
}

void AuthLock::recordBackgroundTimestamp() {
    m_auth.recordBackgroundTimestamp();
}

bool AuthLock::shouldLockOnResume() {
    return m_auth.shouldLockOnResume();
}

QWidget* AuthLock::createLockScreen(std::function<void()> onAuthenticated) {
    return new AuthScreen(m_auth, std::move(onAuthenticated));
}
