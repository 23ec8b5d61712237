#include "platform/linux/ed25519_verifier.h"

#include <QFile>

#include <openssl/evp.h>

#include <memory>

namespace {

constexpr qsizetype kKeySize = 32;
constexpr qsizetype kSignatureSize = 64;

QByteArray signatureBytes(const QByteArray& detached) {
    if (detached.size() == kSignatureSize)
        return detached;
    const auto decoded =
        QByteArray::fromBase64Encoding(detached.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (decoded && decoded.decoded.size() == kSignatureSize)
        return decoded.decoded;
    return {};
}

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

bool signatureMatches(const QByteArray& publicKey, const QByteArray& signature, const uchar* data,
                      qint64 size) {
    std::unique_ptr<EVP_PKEY, KeyDeleter> key(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const uchar*>(publicKey.constData()),
        size_t(publicKey.size())));
    std::unique_ptr<EVP_MD_CTX, ContextDeleter> context(EVP_MD_CTX_new());
    if (!key || !context ||
        EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    static const uchar empty = 0;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const uchar*>(signature.constData()),
                            size_t(signature.size()), size > 0 ? data : &empty, size_t(size)) == 1;
}

} // namespace

Ed25519Verifier::Ed25519Verifier(const QString& publicKeyHex) {
    const QByteArray hex = publicKeyHex.trimmed().toLatin1();
    const QByteArray key = QByteArray::fromHex(hex);
    if (hex.size() == 2 * kKeySize && key.size() == kKeySize && key.toHex() == hex.toLower())
        m_publicKey = key;
}

std::optional<QString> Ed25519Verifier::verify(const QString& packagePath,
                                               const QByteArray& detachedSignature) const {
    if (m_publicKey.isEmpty())
        return QStringLiteral("Yayıncı anahtarı ayarlı değil; paket doğrulanamadı.");
    const QByteArray signature = signatureBytes(detachedSignature);
    if (signature.isEmpty())
        return QStringLiteral("İmza dosyası okunamadı.");
    QFile file(packagePath);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Paket açılamadı: ") + file.errorString();
    const qint64 size = file.size();
    const uchar* data = size > 0 ? file.map(0, size) : nullptr;
    if (size > 0 && !data)
        return QStringLiteral("Paket okunamadı: ") + file.errorString();
    if (!signatureMatches(m_publicKey, signature, data, size))
        return QStringLiteral("Paketin imzası yayıncının imzası değil.");
    return std::nullopt;
}
