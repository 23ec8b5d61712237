#pragma once

#include <QByteArray>
#include <QtPlugin>

// OpenSSL lives in the plugin module kavrel_crypto, loaded when a PIN or an update signature
// is first checked. Only this header is shared between the program and the module.
class CryptoModule {
public:
    virtual ~CryptoModule() = default;
    // PBKDF2-HMAC-SHA256; empty on failure.
    virtual QByteArray pbkdf2Sha256(const QByteArray& secret, const QByteArray& salt,
                                    int iterations, int keyBytes) = 0;
    // Whether `signature` (64 bytes) is the Ed25519 signature of the `size` bytes at `data`
    // by `publicKey` (32 bytes).
    virtual bool ed25519Verify(const QByteArray& publicKey, const QByteArray& signature,
                               const uchar* data, qint64 size) = 0;
};

#define CryptoModule_iid "org.kavrel.CryptoModule/1"
Q_DECLARE_INTERFACE(CryptoModule, CryptoModule_iid)

namespace Cryptography {

// The module, loaded on the first call; null (with a diagnostic line) when it cannot be loaded.
CryptoModule* module();

// PBKDF2-HMAC-SHA256 through the module; without it Qt's own derivation gives the same bytes,
// several times slower, so that a missing module never locks anyone out of the program.
QByteArray pbkdf2Sha256(const QByteArray& secret, const QByteArray& salt, int iterations,
                        int keyBytes);
// The same through `crypto`, or Qt's derivation when it is null.
QByteArray pbkdf2Sha256(CryptoModule* crypto, const QByteArray& secret, const QByteArray& salt,
                        int iterations, int keyBytes);

} // namespace Cryptography
