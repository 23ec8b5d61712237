// The plugin modules built beside the programs, loaded as the programs load them.

#include "core/utils/diagnostic_log.h"
#include "core/utils/plugin_module.h"
#include "platform/cryptography.h"
#include "platform/secret_vault.h"
#include "services/xlsx_writer.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(PluginModules, EachModuleAnswersForItsOwnInterfaceOnly) {
    // load returns a module only when the named library provides the requested interface; asking
    // the crypto library for an xlsx writer gives null.
    EXPECT_NE(PluginModule::load<SecretVault>(QStringLiteral("kavrel_keychain")), nullptr);
    EXPECT_NE(PluginModule::load<XlsxWriter>(QStringLiteral("kavrel_xlsx")), nullptr);
    EXPECT_NE(PluginModule::load<CryptoModule>(QStringLiteral("kavrel_crypto")), nullptr);
    EXPECT_EQ(PluginModule::load<XlsxWriter>(QStringLiteral("kavrel_crypto")), nullptr);
}

TEST(PluginModules, AMissingModuleIsNullAndNamedInTheDiagnostics) {
    QStringList lines;
    // The sink is reset before the asserts, so a failing check cannot leave it capturing the local
    // list after the test returns.
    setDiagnosticSink([&lines](const QString& line) { lines.append(line); });
    EXPECT_EQ(PluginModule::instance(QStringLiteral("kavrel_nothing")), nullptr);
    setDiagnosticSink(nullptr);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("kavrel_nothing"))) << lines[0].toStdString();
}

// Stored PIN keys must verify whichever derivation runs: the module's, or Qt's when the
// module is missing. Vectors of RFC 7914, section 11, and one of a PIN's shape.
TEST(PluginModules, KeyDerivationGivesTheStandardBytesWithAndWithoutTheModule) {
    struct Case {
        QByteArray secret, salt;
        int iterations, keyBytes;
        QByteArray hex;
    };
    // Each vector runs through the module and through the fallback chosen by a null module, and
    // both must give the same hex.
    const Case cases[] = {
        {"passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b"
         "39d77ef317c71b845b1e30bd509112041d3a19783"},
        {"Password", "NaCl", 80000, 64,
         "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56a1d425a1225833549adb841"
         "b51c9b3176a272bdebba1d078478f62b397f33c8d"},
        {"1234", QByteArray::fromHex("00112233445566778899aabbccddeeff"), 2, 32,
         "d0243d78f16963bf6d5cb3a7f8d1098ef5a3ff4d164f8958b9ce7e38ea44c6cc"},
    };
    CryptoModule* module = Cryptography::module();
    // Without the module, the loop would only test the fallback.
    ASSERT_NE(module, nullptr);
    for (const Case& c : cases) {
        // The cast gives the braced list a single element type; a bare nullptr would not deduce
        // together with the module pointer.
        for (CryptoModule* crypto : {module, static_cast<CryptoModule*>(nullptr)}) {
            EXPECT_EQ(Cryptography::pbkdf2Sha256(crypto, c.secret, c.salt, c.iterations, c.keyBytes)
                          .toHex(),
                      c.hex)
                << c.secret.constData() << (crypto ? " (module)" : " (Qt)");
        }
    }
}

} // namespace
