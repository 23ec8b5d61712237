#pragma once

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

private:
    EVP_PKEY* m_key = nullptr;
};
