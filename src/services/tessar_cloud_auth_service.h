#pragma once

#include "services/cloud_http.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

#include <optional>

class CredentialStore;
class SettingsStore;

// The user's session with the cloud account. The token, user id, e-mail and name live in the
// settings store; the password only in the credential store, for re-login when a refresh is
// refused. Observers hear `changed()` after every change of the session.
class TessarCloudAuthService final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kPasswordEntry = "tessar_pb_password";

    TessarCloudAuthService(SettingsStore& settings, CredentialStore& credentials,
                           SyncConfig config = {}, QObject* parent = nullptr);

    // Restores the stored session without contacting the server.
    void initialize();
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
    // Set after a login whose password could not be kept (no credential store): automatic
    // re-login is then off. Empty otherwise.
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
