#pragma once

#include <QString>

#include <QCoroTask>

class BiometricAuthenticator;
class SettingsStore;

// The application lock: PIN hash, failed attempts with their lockout, biometric option and lock
// delay. All state lives in the settings store, so a lockout survives a restart.
// Settings reads are synchronous here; only the biometric calls wait.
class AuthService {
public:
    static constexpr int kMaxFailedAttempts = 5;
    static constexpr qint64 kLockoutMillis = 30'000;
    static constexpr qint64 kImmediateLockGraceMillis = 5'000;

    // The PIN-hash salt comes from AppConfig; tests may pass their own.
    AuthService(SettingsStore& settings, BiometricAuthenticator& biometrics);
    AuthService(SettingsStore& settings, BiometricAuthenticator& biometrics, QString pinSalt);

    // The prompt shown while biometrics run.
    static QString biometricReason();

    QString hashPin(const QString& pin) const;

    bool verifyPinCode(const QString& pin);
    void setPinCode(const QString& pin);
    bool changePinCode(const QString& oldPin, const QString& newPin);
    void disableSecurity();

    bool isSecurityRequired() const;
    void setSecurityRequired();

    bool isBiometricEnabled() const;
    void setBiometricEnabled(bool enabled);
    QCoro::Task<bool> isBiometricAvailable();
    QCoro::Task<bool> authenticateBiometric();
    // Stops a running biometric check, for when the user got in another way.
    void cancelBiometric();

    int getLockTimeoutMinutes() const;
    void setLockTimeoutMinutes(int minutes);

    void recordBackgroundTimestamp();
    bool shouldLockOnResume() const;

    int getRemainingLockoutSeconds();

private:
    static qint64 nowMillis();
    // Milliseconds left of the lockout, 0 when none runs.
    qint64 remainingLockoutMillis();

    SettingsStore& m_settings;
    BiometricAuthenticator& m_biometrics;
    QString m_pinSalt;
};
