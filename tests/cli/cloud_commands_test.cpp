// kavrelctl's cloud commands run as a separate process against the test server.

#include "core/config/setting_keys.h"
#include "support/pocketbase_test_server.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

class CloudCommandsTest : public ::testing::Test {
protected:
    CloudCommandsTest() { server.addUser("ayse@example.com", "parola 123", "Ayşe"); }

    CliRun run(const QStringList& args, const QByteArray& input = {}) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KAVREL_DATA_DIR"), dataDir.path());
        env.insert(QStringLiteral("KAVREL_CLOUD_URL"), server.url());
        // No secret service: the tests never reach the user's real keyring.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=/nonexistent/kavrel-test-bus"));
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../src/kavrelctl"),
                      args);
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(30'000))
            return {};
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QString settingsText() const {
        QFile file(dataDir.filePath(QStringLiteral("kavrel-settings.ini")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    PocketBaseTestServer server;
    QTemporaryDir dataDir;
};

TEST_F(CloudCommandsTest, LoginReadsThePasswordFromStandardInputAndNeverStoresIt) {
    const CliRun refused =
        run({QStringLiteral("login"), QStringLiteral("ayse@example.com")}, "yanlış\n");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err.trimmed(), QStringLiteral("Giriş başarısız: Failed to authenticate."));

    const CliRun ok =
        run({QStringLiteral("login"), QStringLiteral("ayse@example.com")}, "parola 123\n");
    EXPECT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    EXPECT_TRUE(ok.out.contains(QStringLiteral("Ayşe"))) << ok.out.toStdString();
    EXPECT_TRUE(settingsText().contains(SettingKeys::cloudToken.key()));
    EXPECT_FALSE(settingsText().contains(QStringLiteral("parola 123")));
    EXPECT_FALSE(ok.out.contains(QStringLiteral("parola")));
    EXPECT_FALSE(ok.err.contains(QStringLiteral("parola 123")));

    const CliRun out = run({QStringLiteral("logout")});
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_FALSE(settingsText().contains(QStringLiteral("tessar_pb")));

    const CliRun noPassword = run({QStringLiteral("login"), QStringLiteral("ayse@example.com")});
    EXPECT_EQ(noPassword.exitCode, 2);
}

TEST_F(CloudCommandsTest, SyncPushAndWipeReportTheStatusAndExitCode) {
    const CliRun loggedOut = run({QStringLiteral("sync")});
    EXPECT_EQ(loggedOut.exitCode, 1);
    EXPECT_TRUE(loggedOut.out.startsWith(QStringLiteral("idle: Oturum süresi dolmuş.")))
        << loggedOut.out.toStdString();

    ASSERT_EQ(
        run({QStringLiteral("login"), QStringLiteral("ayse@example.com")}, "parola 123\n").exitCode,
        0);
    const CliRun first = run({QStringLiteral("sync")});
    EXPECT_EQ(first.exitCode, 0) << first.out.toStdString() << first.err.toStdString();
    EXPECT_EQ(first.out.trimmed(), QStringLiteral("success"));
    ASSERT_EQ(server.records().size(), 1u);
    EXPECT_EQ(server.records().front()["device_name"], "Windows PC");

    EXPECT_EQ(run({QStringLiteral("push")}).exitCode, 0);

    server.setCollectionPresent(false);
    const CliRun missing = run({QStringLiteral("sync")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.startsWith(QStringLiteral("error: PocketBase sunucusunda")));
    server.setCollectionPresent(true);

    EXPECT_EQ(run({QStringLiteral("wipe")}).exitCode, 2);
    const CliRun wiped = run({QStringLiteral("wipe"), QStringLiteral("--yes")});
    EXPECT_EQ(wiped.exitCode, 0) << wiped.out.toStdString();
    ASSERT_EQ(server.records().size(), 1u);
    EXPECT_TRUE(server.records().front()["data"].contains("wipedAt"));
}

} // namespace
