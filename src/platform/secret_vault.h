#pragma once

#include <QCoroTask>
#include <QString>
#include <QtPlugin>

// The credential store's back end (QtKeychain with the secret service's libraries) lives in
// the plugin module kavrel_keychain, loaded when a secret is first needed. Only this header is
// shared between the program and the module.

struct SecretVaultResult {
    enum class Status { Done, NotFound, Failed };
    Status status = Status::Failed;
    QString secret; // what a read found
    QString error;  // why it failed, in the store's words
};

class SecretVault {
public:
    virtual ~SecretVault() = default;
    virtual QCoro::Task<SecretVaultResult> read(QString service, QString entry) = 0;
    virtual QCoro::Task<SecretVaultResult> write(QString service, QString entry,
                                                 QString secret) = 0;
    virtual QCoro::Task<SecretVaultResult> remove(QString service, QString entry) = 0;
};

#define SecretVault_iid "org.kavrel.SecretVault/1"
Q_DECLARE_INTERFACE(SecretVault, SecretVault_iid)
