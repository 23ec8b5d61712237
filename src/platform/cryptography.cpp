/*
 * Derives PBKDF2-SHA256 keys through the optional crypto module when it loads, and through Qt's
 * own QPasswordDigestor otherwise; the module is loaded once and reused.
 */
#include "platform/cryptography.h"

#include "core/utils/plugin_module.h"

#include <QPasswordDigestor>

namespace Cryptography {

CryptoModule* module() {
    static CryptoModule* const loaded =
        PluginModule::load<CryptoModule>(QStringLiteral("kavrel_crypto"));
    return loaded;
}

QByteArray pbkdf2Sha256(const QByteArray& secret, const QByteArray& salt, int iterations,
                        int keyBytes) {
    return pbkdf2Sha256(module(), secret, salt, iterations, keyBytes);
}

// Takes the module as a parameter so that a caller can pick either path; a null module selects
// Qt's digestor.
QByteArray pbkdf2Sha256(CryptoModule* crypto, const QByteArray& secret, const QByteArray& salt,
                        int iterations, int keyBytes) {
    if (crypto)
        return crypto->pbkdf2Sha256(secret, salt, iterations, keyBytes);
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, secret, salt, iterations,
                                              quint64(keyBytes));
}

} // namespace Cryptography
