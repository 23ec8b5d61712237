/*
 * Wraps OpenSSL's PBKDF2-HMAC-SHA256 and Ed25519 verification. Each call builds the key and
 * context it needs and frees them on return through the unique_ptr deleters, so the plugin keeps
 * no state between calls.
 */
#include "crypto_plugin/crypto_plugin.h"

#include <openssl/evp.h>

#include <memory>

namespace {

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

} // namespace

QByteArray CryptoPlugin::pbkdf2Sha256(const QByteArray& secret, const QByteArray& salt,
                                      int iterations, int keyBytes) {
    // The output is sized first; on failure an empty array is returned instead, which stands apart
    // from a key of keyBytes bytes.
    QByteArray key(keyBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), keyBytes,
                          reinterpret_cast<unsigned char*>(key.data())) != 1)
        return {};
    return key;
}

bool CryptoPlugin::ed25519Verify(const QByteArray& publicKey, const QByteArray& signature,
                                 const uchar* data, qint64 size) {
    // A public key of the wrong length leaves key null, and the check below then answers false.
    std::unique_ptr<EVP_PKEY, KeyDeleter> key(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const uchar*>(publicKey.constData()),
        size_t(publicKey.size())));
    std::unique_ptr<EVP_MD_CTX, ContextDeleter> context(EVP_MD_CTX_new());
    if (!key || !context ||
        EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // With size 0 this byte's address is passed instead of data, so OpenSSL never gets a null
    // buffer for an empty message.
    static const uchar empty = 0;
    // Only a return of 1 counts as valid; a wrong signature and an internal error both read as
    // false.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const uchar*>(signature.constData()),
                            size_t(signature.size()), size > 0 ? data : &empty, size_t(size)) == 1;
}
