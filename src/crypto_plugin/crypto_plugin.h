/*
 * Declares the Qt plugin class that offers OpenSSL's key derivation and Ed25519 check through the
 * CryptoModule interface, so that PluginModule::load<CryptoModule> can find it by its interface
 * id.
 */
#pragma once

#include "platform/cryptography.h"

#include <QObject>

// The module's entry: OpenSSL's key derivation and signature check.
class CryptoPlugin : public QObject, public CryptoModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID CryptoModule_iid)
    Q_INTERFACES(CryptoModule)

public:
    QByteArray pbkdf2Sha256(const QByteArray& secret, const QByteArray& salt, int iterations,
                            int keyBytes) override;
    bool ed25519Verify(const QByteArray& publicKey, const QByteArray& signature, const uchar* data,
                       qint64 size) override;
};
