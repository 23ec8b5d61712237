#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// Checks that a downloaded update package comes from the update publisher before anything
// opens it.
class InstallerVerifier {
public:
    virtual ~InstallerVerifier() = default;

    // True when the check needs a detached signature fetched beside the package.
    virtual bool needsDetachedSignature() const = 0;
    // Nothing when the package at `packagePath` is the publisher's, else why not (Turkish).
    virtual std::optional<QString> verify(const QString& packagePath,
                                          const QByteArray& detachedSignature) const = 0;
};

// The platform's check against `publisher`: on Linux the publisher's Ed25519 public key
// (64 hex digits) and a detached signature; on Windows the Authenticode signer's name.
std::unique_ptr<InstallerVerifier> createInstallerVerifier(const QString& publisher);
// The same against the configured publisher of this platform (AppConfig).
std::unique_ptr<InstallerVerifier> createInstallerVerifier();
