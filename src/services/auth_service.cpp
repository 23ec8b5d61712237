#include "services/auth_service.h"

#include "core/config/app_config.h"
#include "core/utils/clock.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/settings_store.h"
#include "platform/biometric_authenticator.h"

#include <QCryptographicHash>

#include <exception>

namespace {

const QString kRequiredKey = QStringLiteral("security_required");
const QString kPinHashKey = QStringLiteral("security_pin_code_hash");
const QString kPlainPinKey = QStringLiteral("security_pin_code");
const QString kFailedAttemptsKey = QStringLiteral("security_failed_attempts");
const QString kLockoutUntilKey = QStringLiteral("security_lockout_until");
const QString kBiometricEnabledKey = QStringLiteral("security_biometric_enabled");
const QString kLockTimeoutKey = QStringLiteral("security_lock_timeout_minutes");
const QString kLastBackgroundKey = QStringLiteral("security_last_background_time");

} // namespace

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
    const QString storedHash = m_settings.getString(kPinHashKey).value_or(QString());
    if (!storedHash.isEmpty()) {
        accepted = hashPin(pin) == storedHash;
    } else {
        const QString plain = m_settings.getString(kPlainPinKey).value_or(QString());
        if (!plain.isEmpty() && pin == plain) {
            accepted = true;
            setPinCode(pin); // replaces the plain text left by older versions with the hash
        }
    }

    if (accepted) {
        m_settings.setInt(kFailedAttemptsKey, 0);
        m_settings.remove(kLockoutUntilKey);
        return true;
    }

    const qint64 failures = m_settings.getInt(kFailedAttemptsKey).value_or(0) + 1;
    m_settings.setInt(kFailedAttemptsKey, failures);
    if (failures >= kMaxFailedAttempts)
        m_settings.setInt(kLockoutUntilKey, nowMillis() + kLockoutMillis);
    return false;
}

void AuthService::setPinCode(const QString& pin) {
    m_settings.setString(kPinHashKey, hashPin(pin));
    m_settings.remove(kPlainPinKey);
    m_settings.setInt(kFailedAttemptsKey, 0);
    m_settings.remove(kLockoutUntilKey);
    m_settings.setBool(kRequiredKey, true);
}

bool AuthService::changePinCode(const QString& oldPin, const QString& newPin) {
    if (!verifyPinCode(oldPin))
        return false;
    setPinCode(newPin);
    return true;
}

void AuthService::disableSecurity() {
    m_settings.remove(kPinHashKey);
    m_settings.remove(kPlainPinKey);
    m_settings.remove(kFailedAttemptsKey);
    m_settings.remove(kLockoutUntilKey);
    m_settings.setBool(kBiometricEnabledKey, false);
    m_settings.setBool(kRequiredKey, false);
}

bool AuthService::isSecurityRequired() const {
    if (!m_settings.getBool(kRequiredKey).value_or(false))
        return false;
    return !m_settings.getString(kPinHashKey).value_or(QString()).isEmpty() ||
           !m_settings.getString(kPlainPinKey).value_or(QString()).isEmpty();
}

void AuthService::setSecurityRequired() {
    m_settings.setBool(kRequiredKey, true);
}

bool AuthService::isBiometricEnabled() const {
    return m_settings.getBool(kBiometricEnabledKey).value_or(false);
}

void AuthService::setBiometricEnabled(bool enabled) {
    m_settings.setBool(kBiometricEnabledKey, enabled);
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
    return int(m_settings.getInt(kLockTimeoutKey).value_or(kDefaultLockTimeoutMinutes));
}

void AuthService::setLockTimeoutMinutes(int minutes) {
    m_settings.setInt(kLockTimeoutKey, minutes);
}

void AuthService::recordBackgroundTimestamp() {
    m_settings.setInt(kLastBackgroundKey, nowMillis());
}

bool AuthService::shouldLockOnResume() const {
    if (!isSecurityRequired())
        return false;
    const int delay = getLockTimeoutMinutes();
    if (delay < 0)
        return false;
    const std::optional<qint64> background = m_settings.getInt(kLastBackgroundKey);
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
    const std::optional<qint64> until = m_settings.getInt(kLockoutUntilKey);
    if (!until)
        return 0;
    const qint64 now = nowMillis();
    const qint64 left = *until - now;
    if (left <= 0)
        return 0;
    // A lockout never lasts longer than it was set for; anything farther away means the
    // clock was set back, which must not lock the user out for hours.
    if (left > kLockoutMillis) {
        m_settings.setInt(kLockoutUntilKey, now + kLockoutMillis);
        return kLockoutMillis;
    }
    return left;
}
