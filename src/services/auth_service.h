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
    // PBKDF2-HMAC-SHA256 rounds for a stored PIN: about a tenth of a second per entry, so the
    // 10,000 possible PINs cost a quarter of an hour instead of milliseconds.
    static constexpr int kPinHashIterations = 310'000;

    // The PIN-hash salt comes from AppConfig; tests may pass their own.
    AuthService(SettingsStore& settings, BiometricAuthenticator& biometrics);
    AuthService(SettingsStore& settings, BiometricAuthenticator& biometrics, QString pinSalt);

    // The prompt shown while biometrics run.
    static QString biometricReason();

    // The hash of earlier versions (SHA-256 of salt, ":" and PIN), still accepted and replaced
    // by a derived key on the next successful entry.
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
    // Why this build has no biometric check (for the switch); empty where it may have one.
    QString biometricUnavailableNote() const;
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
    // "pbkdf2-sha256$<rounds>$<salt hex>$<key hex>" with a fresh random salt.
    static QString derivePinHash(const QString& pin);
    // Whether `pin` matches a stored hash of either kind.
    bool matchesStoredHash(const QString& pin, const QString& stored) const;
    // Milliseconds left of the lockout, 0 when none runs.
    qint64 remainingLockoutMillis();

    SettingsStore& m_settings;
    BiometricAuthenticator& m_biometrics;
    QString m_pinSalt;
};
