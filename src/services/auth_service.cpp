#include "services/auth_service.h"

#include "core/config/app_config.h"
#include "core/utils/clock.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/settings_store.h"
#include "platform/biometric_authenticator.h"

#include <QCryptographicHash>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <exception>
#include <stdexcept>

namespace {

const QString kRequiredKey = QStringLiteral("security_required");
const QString kPinHashKey = QStringLiteral("security_pin_code_hash");
const QString kPlainPinKey = QStringLiteral("security_pin_code");
const QString kFailedAttemptsKey = QStringLiteral("security_failed_attempts");
const QString kLockoutUntilKey = QStringLiteral("security_lockout_until");
const QString kBiometricEnabledKey = QStringLiteral("security_biometric_enabled");
const QString kLockTimeoutKey = QStringLiteral("security_lock_timeout_minutes");
const QString kLastBackgroundKey = QStringLiteral("security_last_background_time");

const QString kDerivedPrefix = QStringLiteral("pbkdf2-sha256$");
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;

QByteArray pbkdf2(const QString& pin, const QByteArray& salt, int iterations) {
    const QByteArray secret = pin.toUtf8();
    QByteArray key(kKeyBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), kKeyBytes,
                          reinterpret_cast<unsigned char*>(key.data())) != 1)
        return {};
    return key;
}

bool equalInConstantTime(const QByteArray& a, const QByteArray& b) {
    return a.size() == b.size() && !a.isEmpty() &&
           CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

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

QString AuthService::derivePinHash(const QString& pin) {
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        throw std::runtime_error("no random bytes for the PIN salt");
    const QByteArray key = pbkdf2(pin, salt, kPinHashIterations);
    return kDerivedPrefix + QString::number(kPinHashIterations) + u'$' +
           QString::fromLatin1(salt.toHex()) + u'$' + QString::fromLatin1(key.toHex());
}

bool AuthService::matchesStoredHash(const QString& pin, const QString& stored) const {
    if (!stored.startsWith(kDerivedPrefix))
        return equalInConstantTime(hashPin(pin).toLatin1(), stored.toLatin1());
    const QStringList parts = stored.mid(kDerivedPrefix.size()).split(u'$');
    bool numeric = false;
    const int iterations = parts.size() == 3 ? parts[0].toInt(&numeric) : 0;
    // A damaged or hostile count must neither pass nor stall the window for minutes.
    if (!numeric || iterations < 1 || iterations > 10 * kPinHashIterations)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[1].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[2].toLatin1());
    return !salt.isEmpty() && equalInConstantTime(pbkdf2(pin, salt, iterations), expected);
}

bool AuthService::verifyPinCode(const QString& pin) {
    if (remainingLockoutMillis() > 0)
        return false;

    bool accepted = false;
    const QString storedHash = m_settings.getString(kPinHashKey).value_or(QString());
    if (!storedHash.isEmpty()) {
        accepted = matchesStoredHash(pin, storedHash);
        // The hash of earlier versions gives way to a derived key once the PIN is known.
        if (accepted && !storedHash.startsWith(kDerivedPrefix))
            m_settings.setString(kPinHashKey, derivePinHash(pin));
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
    m_settings.setString(kPinHashKey, derivePinHash(pin));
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
