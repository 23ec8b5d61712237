/*
 * Checks a package against a detached Ed25519 signature with the publisher key held since
 * construction. It refuses at the first missing piece: the key, a usable signature, the crypto
 * module, then the opened and mapped file.
 */
#include "platform/linux/ed25519_verifier.h"

#include "platform/cryptography.h"

#include <QFile>

namespace {

constexpr qsizetype kKeySize = 32;
constexpr qsizetype kSignatureSize = 64;

// Exactly 64 bytes are taken as a raw signature. Anything else is read as base64, where 64 bytes
// take 88 characters, and must decode to exactly 64 bytes, or the result is empty.
QByteArray signatureBytes(const QByteArray& detached) {
    if (detached.size() == kSignatureSize)
        return detached;
    const auto decoded =
        QByteArray::fromBase64Encoding(detached.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (decoded && decoded.decoded.size() == kSignatureSize)
        return decoded.decoded;
    return {};
}

} // namespace

Ed25519Verifier::Ed25519Verifier(const QString& publicKeyHex) {
    const QByteArray hex = publicKeyHex.trimmed().toLatin1();
    const QByteArray key = QByteArray::fromHex(hex);
    // fromHex skips characters that are not hex digits, so the key is kept only when it turns back
    // into the same digits. Comparing against the lowered input lets upper-case digits through.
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
    CryptoModule* crypto = Cryptography::module();
    if (!crypto)
        return QStringLiteral("İmza doğrulama modülü (kavrel_crypto) yüklenemedi; paket "
                              "doğrulanamadı.");
    QFile file(packagePath);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Paket açılamadı: ") + file.errorString();
    const qint64 size = file.size();
    // The whole file is mapped rather than read. An empty file gives a null pointer with size zero
    // and still goes to the check.
    const uchar* data = size > 0 ? file.map(0, size) : nullptr;
    if (size > 0 && !data)
        return QStringLiteral("Paket okunamadı: ") + file.errorString();
    if (!crypto->ed25519Verify(m_publicKey, signature, data, size))
        return QStringLiteral("Paketin imzası yayıncının imzası değil.");
    return std::nullopt;
}
