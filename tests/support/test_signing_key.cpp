/*
 * Wraps one OpenSSL Ed25519 key pair for a test. The constructor generates the pair, publicKeyHex
 * exports the raw public half as hex text, and sign signs bytes with the private half. The
 * destructor frees the key.
 */
#include "support/test_signing_key.h"

#include <openssl/evp.h>

#include <stdexcept>

TestSigningKey::TestSigningKey() {
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    // Each failing step throws. Before throwing, the context is freed, and OpenSSL accepts a null
    // context there, so a failed allocation takes the same path.
    if (!context || EVP_PKEY_keygen_init(context) != 1 || EVP_PKEY_keygen(context, &m_key) != 1) {
        EVP_PKEY_CTX_free(context);
        throw std::runtime_error("Ed25519 key generation failed");
    }
    EVP_PKEY_CTX_free(context);
}

TestSigningKey::~TestSigningKey() {
    EVP_PKEY_free(m_key);
}

QString TestSigningKey::publicKeyHex() const {
    // A raw Ed25519 public key is 32 bytes. The call writes the real length back into size, and
    // that length is what gets hex-encoded, so 32 bytes become 64 hex characters.
    unsigned char raw[32];
    size_t size = sizeof(raw);
    if (EVP_PKEY_get_raw_public_key(m_key, raw, &size) != 1)
        throw std::runtime_error("Ed25519 public key unreadable");
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(raw), qsizetype(size)).toHex());
}

QByteArray TestSigningKey::sign(const QByteArray& data) const {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    unsigned char signature[64];
    size_t size = sizeof(signature);
    // Ed25519 signs the message in one pass with no separate digest. That is why the digest
    // argument is null and a single EVP_DigestSign call replaces update and final.
    const bool ok = context && EVP_DigestSignInit(context, nullptr, nullptr, nullptr, m_key) == 1 &&
                    EVP_DigestSign(context, signature, &size,
                                   reinterpret_cast<const unsigned char*>(data.constData()),
                                   size_t(data.size())) == 1;
    EVP_MD_CTX_free(context);
    if (!ok)
        throw std::runtime_error("Ed25519 signing failed");
    return QByteArray(reinterpret_cast<const char*>(signature), qsizetype(size));
}
