#include "services/auth_service.h"

#include "core/config/app_config.h"
#include "core/config/setting_keys.h"
#include "core/utils/clock.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/settings_store.h"
#include "platform/biometric_authenticator.h"

#include <QCryptographicHash>

#include <exception>

AuthService::AuthService(SettingsStore& settings, BiometricAuthenticator& biometrics)
    : AuthService(settings, biometrics, AppConfig::pinSalt()) {}

AuthService::AuthService(SettingsStore& settings, BiometricAuthenticator& biometrics,
                         QString pinSalt)
    : m_settings(settings)
    , m_biometrics(biometrics)
    , m_pinSalt(std::move(pinSalt)) {}

QString AuthService::biometricReason() {
    return QStringLiteral("Kavrel erişimi için kimliğinizi doğrulayın");
}

QString AuthService::hashPin(const QString& pin) const {
    const QByteArray input = (m_pinSalt + QLatin1Char(':') + pin).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(input, QCryptographicHash::Sha256).toHex());
}

bool AuthService::verifyPinCode(const QString& pin) {
    if (remainingLockoutMillis() > 0)
        return false;

    bool accepted = false;
    const QString storedHash = m_settings.value(SettingKeys::pinCodeHash);
    if (!storedHash.isEmpty()) {
        accepted = hashPin(pin) == storedHash;
    } else {
        const QString plain = m_settings.value(SettingKeys::legacyPinCode);
        if (!plain.isEmpty() && pin == plain) {
            accepted = true;
            setPinCode(pin); // replaces the plain text left by older versions with the hash
        }
    }

    if (accepted) {
        m_settings.set(SettingKeys::failedPinAttempts, 0);
        m_settings.unset(SettingKeys::lockoutUntil);
        return true;
    }

    const qint64 failures = m_settings.value(SettingKeys::failedPinAttempts) + 1;
    m_settings.set(SettingKeys::failedPinAttempts, failures);
    if (failures >= kMaxFailedAttempts)
        m_settings.set(SettingKeys::lockoutUntil, nowMillis() + kLockoutMillis);
    return false;
}

void AuthService::setPinCode(const QString& pin) {
    m_settings.set(SettingKeys::pinCodeHash, hashPin(pin));
    m_settings.unset(SettingKeys::legacyPinCode);
    m_settings.set(SettingKeys::failedPinAttempts, 0);
    m_settings.unset(SettingKeys::lockoutUntil);
    m_settings.set(SettingKeys::securityRequired, true);
}

bool AuthService::changePinCode(const QString& oldPin, const QString& newPin) {
    if (!verifyPinCode(oldPin))
        return false;
    setPinCode(newPin);
    return true;
}

void AuthService::disableSecurity() {
    m_settings.unset(SettingKeys::pinCodeHash);
    m_settings.unset(SettingKeys::legacyPinCode);
    m_settings.unset(SettingKeys::failedPinAttempts);
    m_settings.unset(SettingKeys::lockoutUntil);
    m_settings.set(SettingKeys::biometricEnabled, false);
    m_settings.set(SettingKeys::securityRequired, false);
}

bool AuthService::isSecurityRequired() const {
    if (!m_settings.value(SettingKeys::securityRequired))
        return false;
    return !m_settings.value(SettingKeys::pinCodeHash).isEmpty() ||
           !m_settings.value(SettingKeys::legacyPinCode).isEmpty();
}

void AuthService::setSecurityRequired() {
    m_settings.set(SettingKeys::securityRequired, true);
}

bool AuthService::isBiometricEnabled() const {
    return m_settings.value(SettingKeys::biometricEnabled);
}

void AuthService::setBiometricEnabled(bool enabled) {
    m_settings.set(SettingKeys::biometricEnabled, enabled);
}

QCoro::Task<bool> AuthService::isBiometricAvailable() {
    try {
        if (co_await m_biometrics.canCheckBiometrics())
            co_return true;
        co_return co_await m_biometrics.isDeviceSupported();
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("Biometric availability error"),
                      QString::fromUtf8(error.what()));
        co_return false;
    }
}

QCoro::Task<bool> AuthService::authenticateBiometric() {
    if (!co_await isBiometricAvailable())
        co_return false;
    try {
        co_return co_await m_biometrics.authenticate(biometricReason());
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("Biometric authentication error"),
                      QString::fromUtf8(error.what()));
        co_return false;
    }
}

void AuthService::cancelBiometric() {
    m_biometrics.cancel();
}

int AuthService::getLockTimeoutMinutes() const {
    return int(m_settings.value(SettingKeys::lockTimeoutMinutes));
}

void AuthService::setLockTimeoutMinutes(int minutes) {
    m_settings.set(SettingKeys::lockTimeoutMinutes, minutes);
}

void AuthService::recordBackgroundTimestamp() {
    m_settings.set(SettingKeys::lastBackgroundTime, nowMillis());
}

bool AuthService::shouldLockOnResume() const {
    if (!isSecurityRequired())
        return false;
    const int delay = getLockTimeoutMinutes();
    if (delay < 0)
        return false;
    const std::optional<qint64> background = m_settings.find(SettingKeys::lastBackgroundTime);
    if (!background)
        return false;
    const qint64 elapsed = nowMillis() - *background;
    if (delay == 0)
        return elapsed >= kImmediateLockGraceMillis;
    return double(elapsed) / 60000.0 >= double(delay);
}

int AuthService::getRemainingLockoutSeconds() {
    const qint64 millis = remainingLockoutMillis();
    return int((millis + 999) / 1000);
}

qint64 AuthService::nowMillis() {
    return Clock::nowUtc().toEpochMicros() / 1000;
}

qint64 AuthService::remainingLockoutMillis() {
    const std::optional<qint64> until = m_settings.find(SettingKeys::lockoutUntil);
    if (!until)
        return 0;
    const qint64 now = nowMillis();
    const qint64 left = *until - now;
    if (left <= 0)
        return 0;
    // A lockout never lasts longer than it was set for; anything farther away means the
    // clock was set back, which must not lock the user out for hours.
    if (left > kLockoutMillis) {
        m_settings.set(SettingKeys::lockoutUntil, now + kLockoutMillis);
        return kLockoutMillis;
    }
    return left;
}
