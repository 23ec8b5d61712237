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
// credential store. Without a credential store the token lives in memory for this run only.
// Observers hear `changed()` after every change of the session.
class TessarCloudAuthService final : public QObject {
    Q_OBJECT
public:
    // The session token's entry in the credential store (earlier versions kept it in the
    // settings under the same name; it moves on start).
    static constexpr const char* kTokenEntry = "tessar_pb_token";
    static constexpr const char* kPasswordEntry = "tessar_pb_password";

    TessarCloudAuthService(SettingsStore& settings, CredentialStore& credentials,
                           SyncConfig config = {}, QObject* parent = nullptr);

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
    // The user's own server (the settings card, kavrelctl login --server): checked, stored and
    // used from the next request; empty goes back to the built-in address. Refused with the
    // reason, nothing changed, while logged in or when KAVREL_CLOUD_URL names the server.
    std::optional<QString> setServerUrl(const QString& url);
    bool serverUrlChangeable() const;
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
    void clearSession();

    SettingsStore& m_settings;
    CredentialStore& m_credentials;
    SyncConfig m_config;
    QNetworkAccessManager m_network;
    QString m_token;
    QString m_userId;
    QString m_email;
    QString m_name;
    QString m_credentialNotice;
};
