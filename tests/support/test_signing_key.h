#pragma once

#include "platform/installer_verifier.h"

#include <QByteArray>
#include <QString>

#include <memory>

typedef struct evp_pkey_st EVP_PKEY;

// A fresh Ed25519 key pair made for one test, standing in for the update publisher's.
class TestSigningKey {
public:
    TestSigningKey();
    ~TestSigningKey();

    QString publicKeyHex() const;
    QByteArray sign(const QByteArray& data) const; // 64 raw bytes
    // Accepts a package whose detached signature is this key's: the update service's tests
    // run on every platform, while the platform's own check (Ed25519 on Linux, Authenticode
    // on Windows) is tested on its own. Lives no longer than the key.
    std::unique_ptr<InstallerVerifier> verifier() const;

private:
    EVP_PKEY* m_key = nullptr;
};
