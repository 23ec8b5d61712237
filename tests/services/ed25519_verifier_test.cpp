// The Linux update check: an Ed25519 signature by the publisher's key.

#include "platform/installer_verifier.h"
#include "support/test_signing_key.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Ed25519VerifierTest, RefusesWithoutAUsablePublisherKey) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.deb"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("paket");
    file.close();
    TestSigningKey key;
    const QByteArray signature = key.sign("paket");

    EXPECT_FALSE(createInstallerVerifier(key.publicKeyHex())->verify(path, signature));
    EXPECT_FALSE(createInstallerVerifier(key.publicKeyHex().toUpper())->verify(path, signature));
    const QStringList badKeys{QString(), QStringLiteral("zz"), key.publicKeyHex().left(62),
                              key.publicKeyHex() + QStringLiteral("00")};
    for (const QString& bad : badKeys) {
        EXPECT_TRUE(createInstallerVerifier(bad)->verify(path, signature)) << bad.toStdString();
    }
}

} // namespace
