#pragma once

#include "platform/secret_vault.h"

#include <QObject>

// The module's entry: QtKeychain jobs over the desktop's secret service; never a plain file.
class KeychainVaultPlugin : public QObject, public SecretVault {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SecretVault_iid)
    Q_INTERFACES(SecretVault)

public:
    QCoro::Task<SecretVaultResult> read(QString service, QString entry) override;
    QCoro::Task<SecretVaultResult> write(QString service, QString entry, QString secret) override;
    QCoro::Task<SecretVaultResult> remove(QString service, QString entry) override;
};
