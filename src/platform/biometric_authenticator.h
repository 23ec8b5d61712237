#pragma once

#include <QString>

#include <QCoroTask>

#include <memory>

// The platform's way to confirm the user by fingerprint, face or device credential.
// Implementations never throw: a platform error answers false.
class BiometricAuthenticator {
public:
    virtual ~BiometricAuthenticator() = default;

    // Whether a biometric check can run now (a reader or camera with something enrolled).
    virtual QCoro::Task<bool> canCheckBiometrics() = 0;
    // Whether the device can confirm the user at all, biometric or not.
    virtual QCoro::Task<bool> isDeviceSupported() = 0;
    // Asks the user to confirm; true only when the platform verified them. The reason is what
    // the prompt says; where the platform shows no prompt of its own the caller shows it.
    virtual QCoro::Task<bool> authenticate(const QString& reason) = 0;
    // Ends a running authenticate() early (it then answers false). Does nothing when none runs.
    virtual void cancel() {}
    // Why this build of the program has no such facility (Turkish, for the settings switch);
    // empty where it may have one.
    virtual QString unavailableNote() const { return {}; }
};

// For platforms and machines without any such facility.
class UnavailableBiometricAuthenticator final : public BiometricAuthenticator {
public:
    UnavailableBiometricAuthenticator() = default;
    explicit UnavailableBiometricAuthenticator(QString note)
        : m_note(std::move(note)) {}

    QCoro::Task<bool> canCheckBiometrics() override { co_return false; }
    QCoro::Task<bool> isDeviceSupported() override { co_return false; }
    QCoro::Task<bool> authenticate(const QString&) override { co_return false; }
    QString unavailableNote() const override { return m_note; }

private:
    QString m_note;
};
