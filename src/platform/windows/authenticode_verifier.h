#pragma once

#include "platform/installer_verifier.h"

// The installer's Authenticode signature must be valid (WinVerifyTrust) and its signer's
// name must be the update publisher's.
class AuthenticodeVerifier final : public InstallerVerifier {
public:
    explicit AuthenticodeVerifier(const QString& publisherName)
        : m_publisher(publisherName.trimmed()) {}

    bool needsDetachedSignature() const override { return false; }
    std::optional<QString> verify(const QString& packagePath,
                                  const QByteArray& detachedSignature) const override;

private:
    QString m_publisher;
};
