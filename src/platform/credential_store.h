#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

// The platform's protected store of secrets (Secret Service, Windows credential vault).
// Each secret is one text under a fixed entry name.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    // The secret, or nothing when the entry is absent or the store cannot be reached.
    virtual QCoro::Task<std::optional<QString>> readSecret(const QString& entry) = 0;
    // False when the store is unavailable or refused; then nothing was written anywhere.
    virtual QCoro::Task<bool> writeSecret(const QString& entry, const QString& secret) = 0;
    virtual QCoro::Task<> deleteSecret(const QString& entry) = 0;
};

// Where no protected store exists: nothing is kept, so no secret ever lands in clear.
class UnavailableCredentialStore final : public CredentialStore {
public:
    QCoro::Task<std::optional<QString>> readSecret(const QString&) override {
        co_return std::nullopt;
    }
    QCoro::Task<bool> writeSecret(const QString&, const QString&) override { co_return false; }
    QCoro::Task<> deleteSecret(const QString&) override { co_return; }
};

// QtKeychain over the desktop's secret service; never falls back to a plain file.
class KeychainCredentialStore final : public CredentialStore {
public:
    explicit KeychainCredentialStore(QString service = QStringLiteral("Kavrel"));

    QCoro::Task<std::optional<QString>> readSecret(const QString& entry) override;
    QCoro::Task<bool> writeSecret(const QString& entry, const QString& secret) override;
    QCoro::Task<> deleteSecret(const QString& entry) override;

private:
    QString m_service;
};
