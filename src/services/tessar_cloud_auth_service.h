#pragma once

#include "services/cloud_http.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

#include <optional>

class CredentialStore;
class SettingsStore;

// The user's session with the cloud account. User id, e-mail and name live in the settings
// store; the token and the password (for re-login when a refresh is refused) only in the
// credential store, in entries named after the server, the account and the data folder, so
// that two data folders never share or overwrite a session. Without a credential store the
// token lives in memory for this run only. Observers hear `changed()` after every change of
// the session.
class TessarCloudAuthService final : public QObject {
    Q_OBJECT
public:
    // The names the session's entries start with. Earlier versions kept one entry of each
    // for every data folder under exactly these names (and the token before that in the
    // settings); a folder whose account they belong to takes them over on start.
    static constexpr const char* kTokenEntry = "tessar_pb_token";
    static constexpr const char* kPasswordEntry = "tessar_pb_password";

    // `dataFolder` names the folder's entries; empty for the user's default data folder.
    TessarCloudAuthService(SettingsStore& settings, CredentialStore& credentials,
                           SyncConfig config = {}, QString dataFolder = {},
                           QObject* parent = nullptr);

    // The credential entry of `kind` (kTokenEntry or kPasswordEntry) for this folder's
    // session with `userId` on the configured server.
    QString entryName(const char* kind, const QString& userId) const;

    // Restores the stored session without contacting the server.
    QCoro::Task<> initialize();
    // Nothing on success, else the text to show: the server's message, "Giriş yapılamadı."
    // or the transport error.
    QCoro::Task<std::optional<QString>> login(const QString& email, const QString& password);
    // True when the session may be used; renews the token or logs in again when it can.
    QCoro::Task<bool> ensureValidSession();
    QCoro::Task<> logout();

    bool isLoggedIn() const;
    QString token() const { return m_token; }
    QString userId() const { return m_userId; }
    QString email() const { return m_email; }
    QString displayName() const { return m_name; }
    // Set when the credential store could not keep the token (the next start asks to log in
    // again) or the password (automatic re-login is off). Empty otherwise.
    QString credentialNotice() const { return m_credentialNotice; }

    const SyncConfig& config() const { return m_config; }
    QNetworkAccessManager& network() { return m_network; }

Q_SIGNALS:
    void changed();

private:
    struct LoginOutcome {
        std::optional<QString> refusal; // set when the server refused
    };
    // Throws CloudError on a transport failure.
    QCoro::Task<LoginOutcome> loginOrThrow(const QString& email, const QString& password);
    // Takes token, user id, e-mail and name from a 200 answer and stores them.
    void adoptLoginAnswer(const QByteArray& body, const QString& trimmedEmail);
    // Writes the token to the credential store; false when it lives in memory only.
    QCoro::Task<bool> keepToken();
    // Takes over the entries of earlier versions when their token is this account's.
    QCoro::Task<> adoptSharedEntries();
    void clearSession();

    SettingsStore& m_settings;
    CredentialStore& m_credentials;
    SyncConfig m_config;
    QString m_dataFolder;
    QNetworkAccessManager m_network;
    QString m_token;
    QString m_userId;
    QString m_email;
    QString m_name;
    QString m_credentialNotice;
};
