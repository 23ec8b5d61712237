#pragma once

#include "platform/installer_verifier.h"

// An update package is the publisher's when its detached Ed25519 signature (64 bytes, raw or
// in base64) verifies over the whole file with the publisher's public key.
class Ed25519Verifier final : public InstallerVerifier {
public:
    // `publicKeyHex`: the 32-byte public key as 64 hex digits.
    explicit Ed25519Verifier(const QString& publicKeyHex);

    bool needsDetachedSignature() const override { return true; }
    std::optional<QString> verify(const QString& packagePath,
                                  const QByteArray& detachedSignature) const override;

private:
    QByteArray m_publicKey; // empty when the setting does not hold a key
};
