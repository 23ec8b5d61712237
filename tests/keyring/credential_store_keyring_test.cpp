// The cloud session against the real Secret Service. CTest runs this executable through
// scripts/with-keyring.sh: a private D-Bus session with an unlocked GNOME keyring.

#include "core/utils/settings_store.h"
#include "platform/credential_store.h"
#include "services/tessar_cloud_auth_service.h"
#include "support/kavrelctl_run.h"
#include "support/pocketbase_test_server.h"

#include <QCoroTask>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString kTokenEntry = QStringLiteral("tessar_pb_token");
const QString kPasswordEntry = QStringLiteral("tessar_pb_password");

class KeyringTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(qEnvironmentVariableIsSet("KAVREL_KEYRING_SESSION"))
            << "run through scripts/with-keyring.sh (ctest does)";
        userId = server.addUser("ayse@example.com", "parola 123", "Ayşe");
        config.serverUrl = server.url();
        config.loginTimeout = 5s;
        config.refreshTimeout = 5s;
    }

    std::optional<QString> secret(const QString& entry) {
        KeychainCredentialStore fresh;
        return QCoro::waitFor(fresh.readSecret(entry));
    }

    PocketBaseTestServer server;
    std::string userId;
    SyncConfig config;
    MemorySettingsStore settings;
    KeychainCredentialStore credentials;
};

TEST_F(KeyringTest, SecretsAreWrittenReadAndDeleted) {
    const QString entry = QStringLiteral("kavrel_keyring_test");
    EXPECT_TRUE(QCoro::waitFor(credentials.writeSecret(entry, QStringLiteral("gizli ğüşiöç"))));
    EXPECT_EQ(secret(entry), QStringLiteral("gizli ğüşiöç"));
    QCoro::waitFor(credentials.deleteSecret(entry));
    EXPECT_EQ(secret(entry), std::nullopt);
}

TEST_F(KeyringTest, TokenAndPasswordLiveInTheKeyringUntilLogout) {
    TessarCloudAuthService auth(settings, credentials, config);
    ASSERT_EQ(QCoro::waitFor(
                  auth.login(QStringLiteral("ayse@example.com"), QStringLiteral("parola 123"))),
              std::nullopt);
    EXPECT_TRUE(auth.credentialNotice().isEmpty()) << auth.credentialNotice().toStdString();
    EXPECT_EQ(secret(kTokenEntry), auth.token());
    EXPECT_EQ(secret(kPasswordEntry), QStringLiteral("parola 123"));
    EXPECT_FALSE(settings.contains(QStringLiteral("tessar_pb_token")));

    // A restart finds the session in the keyring, and the server accepts it.
    TessarCloudAuthService restarted(settings, credentials, config);
    QCoro::waitFor(restarted.initialize());
    EXPECT_TRUE(restarted.isLoggedIn());
    EXPECT_EQ(restarted.token(), auth.token());
    EXPECT_TRUE(QCoro::waitFor(restarted.ensureValidSession()));
    EXPECT_EQ(secret(kTokenEntry), restarted.token());

    QCoro::waitFor(restarted.logout());
    EXPECT_EQ(secret(kTokenEntry), std::nullopt);
    EXPECT_EQ(secret(kPasswordEntry), std::nullopt);
    TessarCloudAuthService afterLogout(settings, credentials, config);
    QCoro::waitFor(afterLogout.initialize());
    EXPECT_FALSE(afterLogout.isLoggedIn());
}

// kavrelctl keeps the session between its runs only through the keyring.
TEST_F(KeyringTest, KavrelctlCommandsShareTheSessionThroughTheKeyring) {
    QTemporaryDir dataDir;
    const auto run = [&](const QStringList& args, const QByteArray& input = {}) {
        return runKavrelctl(args,
                            {{QStringLiteral("KAVREL_DATA_DIR"), dataDir.path()},
                             {QStringLiteral("KAVREL_CLOUD_URL"), server.url()}},
                            input);
    };

    const CliRun loggedOut = run({QStringLiteral("sync")});
    EXPECT_EQ(loggedOut.exitCode, 1);
    EXPECT_TRUE(loggedOut.err.startsWith(QStringLiteral("idle: Oturum süresi dolmuş.")))
        << loggedOut.err.toStdString();

    const CliRun login =
        run({QStringLiteral("login"), QStringLiteral("ayse@example.com")}, "parola 123\n");
    ASSERT_EQ(login.exitCode, 0) << login.err.toStdString();
    EXPECT_TRUE(login.err.isEmpty()) << login.err.toStdString();
    QFile settingsFile(dataDir.filePath(QStringLiteral("kavrel-settings.ini")));
    ASSERT_TRUE(settingsFile.open(QIODevice::ReadOnly));
    EXPECT_FALSE(settingsFile.readAll().contains("tessar_pb_token"));

    const CliRun first = run({QStringLiteral("sync")});
    EXPECT_EQ(first.exitCode, 0) << first.out.toStdString() << first.err.toStdString();
    EXPECT_EQ(first.out.trimmed(), QStringLiteral("success"));
    ASSERT_EQ(server.records().size(), 1u);
    EXPECT_EQ(server.records().front()["device_name"], "Windows PC");

    EXPECT_EQ(run({QStringLiteral("push")}).exitCode, 0);

    server.setCollectionPresent(false);
    const CliRun missing = run({QStringLiteral("sync")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.startsWith(QStringLiteral("error: PocketBase sunucusunda")))
        << missing.err.toStdString();
    server.setCollectionPresent(true);

    EXPECT_EQ(run({QStringLiteral("wipe")}).exitCode, 2);
    const CliRun wiped = run({QStringLiteral("wipe"), QStringLiteral("--yes")});
    EXPECT_EQ(wiped.exitCode, 0) << wiped.out.toStdString();
    ASSERT_EQ(server.records().size(), 1u);
    EXPECT_TRUE(server.records().front()["data"].contains("wipedAt"));

    EXPECT_EQ(run({QStringLiteral("logout")}).exitCode, 0);
    EXPECT_EQ(secret(kTokenEntry), std::nullopt);
    EXPECT_EQ(run({QStringLiteral("sync")}).exitCode, 1);
}

} // namespace
