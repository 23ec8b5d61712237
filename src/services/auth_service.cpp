/*
 * Keeps the app lock in the settings store: the PIN hash, the failed-attempt count, the lockout
 * deadline, the biometric switch and the lock timeout. New PINs are stored as a PBKDF2-SHA256
 * string that carries its iteration count, salt and key. verifyPinCode also accepts an older
 * salted SHA-256 hex hash and a plain legacy PIN, and rewrites either one to the derived form once
 * it matches. Every failure counts up, and reaching kMaxFailedAttempts sets a lockout deadline
 * that verifyPinCode checks before anything else. Biometric calls go to the
 * BiometricAuthenticator, with exceptions logged and turned into false.
 */
#include "services/auth_service.h"

#include "core/config/app_config.h"
#include "core/config/setting_keys.h"
#include "core/utils/clock.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/settings_store.h"
#include "platform/biometric_authenticator.h"

#include "platform/cryptography.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <exception>

namespace {

const QString kDerivedPrefix = QStringLiteral("pbkdf2-sha256$");
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;

QByteArray pbkdf2(const QString& pin, const QByteArray& salt, int iterations) {
    return Cryptography::pbkdf2Sha256(pin.toUtf8(), salt, iterations, kKeyBytes);
}

// Every byte is looked at whatever the earlier ones were, so the time taken tells nothing
// about how much of a guess was right.
bool equalInConstantTime(const QByteArray& a, const QByteArray& b) {
    // A length mismatch or an empty value is rejected at once, so only the length, never the
    // content, shows in the timing.
    if (a.size() != b.size() || a.isEmpty())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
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
    // The older format is SHA-256 over the shared salt, a colon and the PIN, as lowercase hex. It
    // is kept only to check PINs that were stored that way.
    const QByteArray input = (m_pinSalt + QLatin1Char(':') + pin).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(input, QCryptographicHash::Sha256).toHex());
}

QString AuthService::derivePinHash(const QString& pin) {
    // The system's cryptographically safe generator (getrandom, BCryptGenRandom).
    static_assert(kSaltBytes % sizeof(quint32) == 0);
    quint32 words[kSaltBytes / sizeof(quint32)];
    QRandomGenerator::system()->fillRange(words);
    const QByteArray salt(reinterpret_cast<const char*>(words), kSaltBytes);
    const QByteArray key = pbkdf2(pin, salt, kPinHashIterations);
    // The result reads prefix, iteration count, hex salt and hex key, separated by '$'. With 16
    // salt bytes and 32 key bytes, the hex parts are 32 and 64 characters long.
    return kDerivedPrefix + QString::number(kPinHashIterations) + u'$' +
           QString::fromLatin1(salt.toHex()) + u'$' + QString::fromLatin1(key.toHex());
}

bool AuthService::matchesStoredHash(const QString& pin, const QString& stored) const {
    // Any value without the prefix is compared as the older hash.
    if (!stored.startsWith(kDerivedPrefix))
        return equalInConstantTime(hashPin(pin).toLatin1(), stored.toLatin1());
    const QStringList parts = stored.mid(kDerivedPrefix.size()).split(u'$');
    bool numeric = false;
    // Exactly three parts are required; any other count leaves numeric false, and the check fails.
    const int iterations = parts.size() == 3 ? parts[0].toInt(&numeric) : 0;
    // A damaged or hostile count must neither pass nor stall the window for minutes.
    if (!numeric || iterations < 1 || iterations > 10 * kPinHashIterations)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[1].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[2].toLatin1());
    // An empty decoded salt is refused even when the key would match.
    return !salt.isEmpty() && equalInConstantTime(pbkdf2(pin, salt, iterations), expected);
}

bool AuthService::verifyPinCode(const QString& pin) {
    // During a lockout even the right PIN is refused, and the failure count does not grow.
    if (remainingLockoutMillis() > 0)
        return false;

    bool accepted = false;
    const QString storedHash = m_settings.value(SettingKeys::pinCodeHash);
    if (!storedHash.isEmpty()) {
        accepted = matchesStoredHash(pin, storedHash);
        // The hash of earlier versions gives way to a derived key once the PIN is known.
        if (accepted && !storedHash.startsWith(kDerivedPrefix))
            m_settings.set(SettingKeys::pinCodeHash, derivePinHash(pin));
    } else {
        const QString plain = m_settings.value(SettingKeys::legacyPinCode);
        if (!plain.isEmpty() && pin == plain) {
            accepted = true;
            // setPinCode also resets the counters and turns securityRequired on.
            setPinCode(pin); // replaces the plain text left by older versions with the hash
        }
    }

    if (accepted) {
        m_settings.set(SettingKeys::failedPinAttempts, 0);
        m_settings.unset(SettingKeys::lockoutUntil);
        return true;
    }

    // The count is reset only on success, so after a lockout ends, each further failure at or past
    // kMaxFailedAttempts sets a new deadline of now plus kLockoutMillis.
    const qint64 failures = m_settings.value(SettingKeys::failedPinAttempts) + 1;
    m_settings.set(SettingKeys::failedPinAttempts, failures);
    if (failures >= kMaxFailedAttempts)
        m_settings.set(SettingKeys::lockoutUntil, nowMillis() + kLockoutMillis);
    return false;
}

void AuthService::setPinCode(const QString& pin) {
    m_settings.set(SettingKeys::pinCodeHash, derivePinHash(pin));
    m_settings.unset(SettingKeys::legacyPinCode);
    m_settings.set(SettingKeys::failedPinAttempts, 0);
    m_settings.unset(SettingKeys::lockoutUntil);
    m_settings.set(SettingKeys::securityRequired, true);
}

bool AuthService::changePinCode(const QString& oldPin, const QString& newPin) {
    // A wrong old PIN counts as a failed attempt and can start a lockout.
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
    // The switch alone is not enough: after setSecurityRequired with no PIN stored, nothing locks.
    // A stored PIN in either form is also needed.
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

QString AuthService::biometricUnavailableNote() const {
    return m_biometrics.unavailableNote();
}

QCoro::Task<bool> AuthService::isBiometricAvailable() {
    try {
        // Either answer is enough; isDeviceSupported is asked only when canCheckBiometrics says
        // no.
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
    // Availability comes first, so no prompt is requested where none can be shown.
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
    // A negative timeout turns off locking on resume.
    if (delay < 0)
        return false;
    const std::optional<qint64> background = m_settings.find(SettingKeys::lastBackgroundTime);
    // Without a recorded background time there is nothing to measure from, so nothing locks.
    if (!background)
        return false;
    const qint64 elapsed = nowMillis() - *background;
    // Zero means lock immediately, yet a return within kImmediateLockGraceMillis still does not
    // lock.
    if (delay == 0)
        return elapsed >= kImmediateLockGraceMillis;
    // The comparison is in fractional minutes. With a delay of 5, an elapsed 299 000 ms gives 4.98
    // and does not lock; 300 000 ms gives 5.0 and does.
    return double(elapsed) / 60000.0 >= double(delay);
}

int AuthService::getRemainingLockoutSeconds() {
    const qint64 millis = remainingLockoutMillis();
    // The value rounds up, so 1 ms left shows as 1 second, and 1 500 ms gives (1500 + 999) / 1000
    // = 2.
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
        // The shortened deadline is written back, so later calls count down from it instead of
        // from the far-off value.
        m_settings.set(SettingKeys::lockoutUntil, now + kLockoutMillis);
        return kLockoutMillis;
    }
    return left;
}
