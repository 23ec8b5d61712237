#pragma once

#include "platform/biometric_authenticator.h"

#include <QStringList>
#include <QTimer>

#include <QCoroSignal>

#include <stdexcept>

// Scripted biometric facility: fixed answers, records the reasons it was asked with.
// With `holdAuthentication` the check waits until finishPending() or cancel().
class FakeBiometricAuthenticator final : public BiometricAuthenticator {
public:
    bool canCheck = false;
    bool deviceSupported = false;
    bool verifies = false;
    bool throws = false;
    bool hold = false;
    QStringList reasons;
    int cancelCount = 0;

    // Lets a held check end with the current `verifies`.
    void finishPending() { m_release.start(0); }

    QCoro::Task<bool> canCheckBiometrics() override {
        if (throws)
            throw std::runtime_error("platform failure");
        co_return canCheck;
    }
    QCoro::Task<bool> isDeviceSupported() override {
        if (throws)
            throw std::runtime_error("platform failure");
        co_return deviceSupported;
    }
    QCoro::Task<bool> authenticate(const QString& reason) override {
        reasons.append(reason);
        if (hold) {
            co_await qCoro(&m_release, &QTimer::timeout);
        }
        co_return verifies;
    }
    void cancel() override {
        ++cancelCount;
        finishPending();
    }

private:
    QTimer m_release;
};
