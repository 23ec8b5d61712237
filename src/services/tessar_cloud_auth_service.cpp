/*
 * Keeps the cloud account session: password login against the PocketBase users collection, token
 * refresh, re-login with the stored password when a refresh is refused, and logout. `initialize`
 * restores the id, e-mail and name from settings. It then moves a token left in the settings into
 * the credential store, or reads this folder's token entry and, when that is empty, takes over the
 * shared entries of earlier versions. `loginOrThrow`, `ensureValidSession` and
 * `adoptSharedEntries` store the token through `keepToken`. The helpers in the anonymous namespace
 * parse JSON without exceptions and yield "" for anything unreadable.
 */
#include "services/tessar_cloud_auth_service.h"

#include "core/config/setting_keys.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/settings_store.h"
#include "platform/credential_store.h"

#include <nlohmann/json.hpp>

namespace {

const QString kLoginPath = QStringLiteral("/api/collections/users/auth-with-password");
const QString kRefreshPath = QStringLiteral("/api/collections/users/auth-refresh");
const QByteArray kJsonType = QByteArrayLiteral("application/json");

// Wraps a Latin-1 C string; gives the bare legacy entry names and the kind prefix used by
// `entryName`.
QString key(const char* name) {
    return QString::fromLatin1(name);
}

// A string member of a JSON object as text; "" when absent, null or of another kind.
QString textOf(const nlohmann::json& object, const char* name) {
    // A discarded parse result or an array lands here, so every malformed answer reads as "".
    if (!object.is_object())
        return {};
    const auto it = object.find(name);
    if (it == object.end() || !it->is_string())
        return {};
    return QString::fromStdString(it->get<std::string>());
}

HttpHeaders jsonHeaders() {
    return {{QByteArrayLiteral("Content-Type"), kJsonType}};
}

// `dump` escapes the values, so a password containing quotes or backslashes still gives valid
// JSON.
QByteArray loginBody(const QString& email, const QString& password) {
    nlohmann::json body = nlohmann::json::object();
    body["identity"] = email.toStdString();
    body["password"] = password.toStdString();
    return QByteArray::fromStdString(body.dump());
}

QString tokenNotKeptNotice() {
    return QStringLiteral(
        "Güvenli kimlik deposu kullanılamıyor: oturum yalnızca bu çalıştırma boyunca geçerli, "
        "bir sonraki açılışta yeniden giriş yapmanız gerekecek.");
}

// Parsed with exceptions off: a malformed body becomes a discarded value, `textOf` returns "", and
// `ensureValidSession` keeps the old token.
QString newTokenOf(const QByteArray& body) {
    return textOf(nlohmann::json::parse(body.begin(), body.end(), nullptr, false), "token");
}

// The account id a refresh answer names; "" when it names none.
QString accountOfAnswer(const QByteArray& body) {
    // `contains` is checked first because `operator[]` on a const object is only defined for keys
    // that exist.
    const nlohmann::json answer = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (!answer.is_object() || !answer.contains("record"))
        return {};
    return textOf(answer["record"], "id");
}

// The account id inside a PocketBase token (a JWT whose payload carries "id"); "" when the
// text is no such token. Read without checking the signature: it only tells whose token an
// old entry holds, the server still decides whether it is valid.
QString accountOfToken(const QString& token) {
    // A JWT has exactly three dot-separated parts; an empty string or any other text fails here.
    const QStringList parts = token.split(u'.');
    if (parts.size() != 3)
        return {};
    const auto payload = QByteArray::fromBase64Encoding(
        parts[1].toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals |
                                 QByteArray::AbortOnBase64DecodingErrors);
    // With AbortOnBase64DecodingErrors an invalid character makes the result convert to false
    // instead of yielding partial bytes.
    if (!payload)
        return {};
    return textOf(
        nlohmann::json::parse(payload.decoded.begin(), payload.decoded.end(), nullptr, false),
        "id");
}

} // namespace

TessarCloudAuthService::TessarCloudAuthService(SettingsStore& settings,
                                               CredentialStore& credentials, SyncConfig config,
                                               QString dataFolder, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_credentials(credentials)
    , m_config(std::move(config))
    , m_dataFolder(std::move(dataFolder)) {}

// Example: kind "tessar_pb_token", user "u1", server S and folder F give "tessar_pb_token:u1@S:F".
// The default folder adds no suffix, so its names differ from every named folder's.
QString TessarCloudAuthService::entryName(const char* kind, const QString& userId) const {
    QString name = key(kind) + u':' + userId + u'@' + m_config.serverUrl;
    if (!m_dataFolder.isEmpty())
        name += u':' + m_dataFolder;
    return name;
}

bool TessarCloudAuthService::serverUrlChangeable() const {
    return !AppConfig::cloudServerUrlFromEnvironment();
}

// Checks run in order: environment, open session, then the address itself; each refusal returns
// its message and changes nothing.
std::optional<QString> TessarCloudAuthService::setServerUrl(const QString& url) {
    if (!serverUrlChangeable())
        return QStringLiteral("Sunucu adresi KAVREL_CLOUD_URL ortam değişkeniyle belirlendi.");
    // The server URL is part of every entry name, so changing it mid-session would leave the
    // stored token and password under names no longer looked up.
    if (isLoggedIn())
        return QStringLiteral("Sunucu adresi yalnızca oturum kapalıyken değiştirilebilir.");
    const QString address = url.trimmed();
    // An empty input reverts to the configured default and drops the stored override.
    if (address.isEmpty()) {
        m_settings.unset(SettingKeys::cloudServerUrl);
        m_config.serverUrl = AppConfig::cloudServerUrl();
    } else {
        if (std::optional<QString> problem = cloudServerUrlProblem(address))
            return problem;
        m_settings.set(SettingKeys::cloudServerUrl, address);
        m_config.serverUrl = address;
    }
    // Emitted only when the address actually changed.
    Q_EMIT changed();
    return std::nullopt;
}

QCoro::Task<> TessarCloudAuthService::initialize() {
    m_userId = m_settings.value(SettingKeys::cloudUserId);
    m_email = m_settings.value(SettingKeys::cloudEmail);
    m_name = m_settings.value(SettingKeys::cloudName);
    const QString legacyToken = m_settings.value(SettingKeys::cloudToken);
    if (!legacyToken.isEmpty()) {
        m_token = legacyToken;
        // The settings copy is removed even if the credential store refuses it; the token then
        // survives only this run, and the notice says so.
        m_settings.unset(SettingKeys::cloudToken);
        if (!co_await keepToken())
            m_credentialNotice = tokenNotKeptNotice();
    } else if (!m_userId.isEmpty()) {
        // A missing or unreadable entry becomes "", which triggers the takeover below.
        m_token = (co_await m_credentials.readSecret(entryName(kTokenEntry, m_userId)))
                      .value_or(QString());
        // Only an empty folder entry leads to adoption, so an existing entry of this folder is
        // never overwritten by the shared ones.
        if (m_token.isEmpty())
            co_await adoptSharedEntries();
    }
    Q_EMIT changed();
}

QCoro::Task<> TessarCloudAuthService::adoptSharedEntries() {
    const std::optional<QString> token = co_await m_credentials.readSecret(key(kTokenEntry));
    // Another folder's session stays where it is, for that folder to take over.
    if (!token || accountOfToken(*token) != m_userId)
        co_return;
    m_token = *token;
    const std::optional<QString> password = co_await m_credentials.readSecret(key(kPasswordEntry));
    // The token is written first, then the password if there was one; only when every write
    // succeeded are the shared entries deleted. On failure they remain for a later start, while
    // the token stays in memory.
    bool moved = co_await keepToken();
    if (moved && password)
        moved = co_await m_credentials.writeSecret(entryName(kPasswordEntry, m_userId), *password);
    if (!moved)
        co_return;
    co_await m_credentials.deleteSecret(key(kTokenEntry));
    co_await m_credentials.deleteSecret(key(kPasswordEntry));
    logDiagnostic(QStringLiteral("Cloud session moved"), entryName(kTokenEntry, m_userId));
}

bool TessarCloudAuthService::isLoggedIn() const {
    return !m_token.isEmpty() && !m_userId.isEmpty();
}

QCoro::Task<std::optional<QString>> TessarCloudAuthService::login(const QString& email,
                                                                  const QString& password) {
    try {
        const LoginOutcome outcome = co_await loginOrThrow(email, password);
        co_return outcome.refusal;
    } catch (const CloudError& error) {
        co_return error.message;
    }
}

QCoro::Task<TessarCloudAuthService::LoginOutcome>
TessarCloudAuthService::loginOrThrow(const QString& email, const QString& password) {
    const QString trimmed = email.trimmed();
    const HttpAnswer answer = co_await sendCloudRequest(
        m_network, QByteArrayLiteral("POST"), m_config.serverUrl, kLoginPath, {}, jsonHeaders(),
        loginBody(trimmed, password), m_config.loginTimeout, m_config.maxAccountAnswerBytes);

    // Any status but 200 is a refusal; the current session stays as it was.
    if (answer.status != 200) {
        co_return LoginOutcome{
            errorMessageOf(answer.body).value_or(QStringLiteral("Giriş yapılamadı."))};
    }
    // Captured before `adoptLoginAnswer` overwrites `m_userId`.
    const QString previousUser = m_userId;
    adoptLoginAnswer(answer.body, trimmed);
    if (!previousUser.isEmpty() && previousUser != m_userId) {
        // Another account in this folder: the earlier one's secrets are of no use any more.
        co_await m_credentials.deleteSecret(entryName(kTokenEntry, previousUser));
        co_await m_credentials.deleteSecret(entryName(kPasswordEntry, previousUser));
    }

    // Both writes use the entry names of the account just logged in.
    const bool tokenKept = co_await keepToken();
    const QString passwordEntry = entryName(kPasswordEntry, m_userId);
    const bool passwordKept = co_await m_credentials.writeSecret(passwordEntry, password);
    if (!passwordKept) {
        // An older password must not be used for re-login with this account.
        co_await m_credentials.deleteSecret(passwordEntry);
    }
    // A token failure outranks a password failure in the notice; full success clears any earlier
    // notice.
    if (!tokenKept) {
        m_credentialNotice = tokenNotKeptNotice();
    } else if (!passwordKept) {
        m_credentialNotice = QStringLiteral(
            "Şifre güvenli kimlik deposuna kaydedilemedi; oturum süresi dolduğunda otomatik "
            "tekrar giriş yapılamayacak.");
    } else {
        m_credentialNotice.clear();
    }
    Q_EMIT changed();
    co_return LoginOutcome{};
}

void TessarCloudAuthService::adoptLoginAnswer(const QByteArray& body, const QString& trimmedEmail) {
    // The thrown CloudError reaches `login`'s catch as the text to show, or `ensureValidSession`'s
    // catch when re-logging in.
    const nlohmann::json answer = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (answer.is_discarded() || !answer.is_object())
        throw CloudError{QStringLiteral("Sunucunun giriş yanıtı okunamadı.")};
    const auto found = answer.find("record");
    // A missing "record" becomes an empty object, so id, e-mail and name below come out "" instead
    // of throwing.
    const nlohmann::json record = found != answer.end() ? *found : nlohmann::json::object();
    // A missing or null name falls back to the trimmed e-mail; a name of another kind gives ""
    // through `textOf`.
    const bool hasName = record.is_object() && record.contains("name") && !record["name"].is_null();

    // Each value is replaced even when empty; an answer without token or id leaves `isLoggedIn`
    // false.
    m_token = textOf(answer, "token");
    m_userId = textOf(record, "id");
    m_email = textOf(record, "email");
    m_name = hasName ? textOf(record, "name") : trimmedEmail;
    m_settings.set(SettingKeys::cloudUserId, m_userId);
    m_settings.set(SettingKeys::cloudEmail, m_email);
    m_settings.set(SettingKeys::cloudName, m_name);
}

QCoro::Task<bool> TessarCloudAuthService::ensureValidSession() {
    if (m_token.isEmpty())
        co_return false;
    try {
        HttpHeaders headers = jsonHeaders();
        headers.append({QByteArrayLiteral("Authorization"), "Bearer " + m_token.toUtf8()});
        const HttpAnswer answer = co_await sendCloudRequest(
            m_network, QByteArrayLiteral("POST"), m_config.serverUrl, kRefreshPath, {}, headers,
            QByteArray(), m_config.refreshTimeout, m_config.maxAccountAnswerBytes);

        // The account is read only from a 200 answer; otherwise `account` is "".
        const QString account = answer.status == 200 ? accountOfAnswer(answer.body) : QString();
        // A mismatched account falls through to re-login with the stored password, and to logout
        // if that fails.
        if (!account.isEmpty() && account != m_userId) {
            // Never sync this folder's account with another account's token.
            logDiagnostic(QStringLiteral("Oturum başka bir hesaba ait"), account);
        } else if (answer.status == 200) {
            const QString token = newTokenOf(answer.body);
            // A 200 answer without a token keeps the current one and still counts as valid.
            if (!token.isEmpty()) {
                m_token = token;
                if (!co_await keepToken())
                    m_credentialNotice = tokenNotKeptNotice();
                Q_EMIT changed();
            }
            co_return true;
        }

        const std::optional<QString> password =
            co_await m_credentials.readSecret(entryName(kPasswordEntry, m_userId));
        QString email = m_email;
        // Falls back to the stored e-mail when the in-memory one is empty.
        if (email.isEmpty())
            email = m_settings.value(SettingKeys::cloudEmail);
        // Without an e-mail or a non-empty stored password no re-login is tried and the session
        // ends.
        if (!email.isEmpty() && password && !password->isEmpty()) {
            const LoginOutcome outcome = co_await loginOrThrow(email, *password);
            if (!outcome.refusal)
                co_return true;
            logDiagnostic(QStringLiteral("Otomatik tekrar giriş başarısız"), *outcome.refusal);
        }
        co_await logout();
        co_return false;
    } catch (const CloudError& error) {
        logDiagnostic(QStringLiteral("ensureValidSession ağ hatası"), error.message);
        // A transport failure, or an unreadable login answer during re-login, keeps any existing
        // token, so going offline does not log the user out.
        co_return !m_token.isEmpty();
    }
}

QCoro::Task<bool> TessarCloudAuthService::keepToken() {
    // Copied: the session may change while the store works.
    const QString token = m_token;
    // The entry name uses the user id at call time, before the coroutine suspends.
    co_return co_await m_credentials.writeSecret(entryName(kTokenEntry, m_userId), token);
}

QCoro::Task<> TessarCloudAuthService::logout() {
    // Copied because `clearSession` empties `m_userId`, which the entry names below still need.
    const QString userId = m_userId;
    clearSession();
    co_await m_credentials.deleteSecret(entryName(kTokenEntry, userId));
    co_await m_credentials.deleteSecret(entryName(kPasswordEntry, userId));
    Q_EMIT changed();
}

void TessarCloudAuthService::clearSession() {
    m_token.clear();
    m_userId.clear();
    m_email.clear();
    m_name.clear();
    m_credentialNotice.clear();
    // The legacy token setting is removed as well, so the next `initialize` cannot restore it.
    for (const Setting<QString>& session : {SettingKeys::cloudToken, SettingKeys::cloudUserId,
                                            SettingKeys::cloudEmail, SettingKeys::cloudName})
        m_settings.unset(session);
}
