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

// Used with entry() they name a session's two scoped entries for one user and folder. Passed alone
// as Latin-1 strings, they are the shared names the last test writes directly.
const char* const kToken = TessarCloudAuthService::kTokenEntry;
const char* const kPassword = TessarCloudAuthService::kPasswordEntry;

// Each test gets its own PocketBase test server with one user, a config pointed at it, an
// in-memory settings store and a keychain-backed credential store. The keyring of the wrapper's
// session is the only state that outlives a single test.
class KeyringTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The wrapper script sets this variable; a run without it stops here, before any secret is
        // written or read.
        ASSERT_TRUE(qEnvironmentVariableIsSet("KAVREL_KEYRING_SESSION"))
            << "run through scripts/with-keyring.sh (ctest does)";
        // Entry names are built from this server-side id, so the checks below look up exactly the
        // entries the service and kavrelctl wrote.
        userId = server.addUser("ayse@example.com", "parola 123", "Ayşe");
        config.serverUrl = server.url();
        // Five seconds bounds each login and token refresh against the local server.
        config.loginTimeout = 5s;
        config.refreshTimeout = 5s;
    }

    // Reads through a newly built store rather than the fixture's, so a match shows the value can
    // be read back by another store object. nullopt means no entry exists.
    std::optional<QString> secret(const QString& entry) {
        KeychainCredentialStore fresh;
        return QCoro::waitFor(fresh.readSecret(entry));
    }

    // The name of a session's entry for `user` in `dataFolder` ("" for the default folder).
    QString entry(const char* kind, const std::string& user, const QString& dataFolder = {}) {
        // Builds a throwaway service only to ask it for the name. The separate settings store
        // leaves the fixture's settings untouched, and dataFolder gives the folder-scoped name
        // that kavrelctl's --data-dir leads to.
        MemorySettingsStore unused;
        return TessarCloudAuthService(unused, credentials, config, dataFolder)
            .entryName(kind, QString::fromStdString(user));
    }

    // kavrelctl --data-dir `dataDir`, talking to the test server.
    CliRun kavrelctl(const QTemporaryDir& dataDir, const QStringList& args,
                     const QByteArray& input = {}) {
        // --data-dir goes ahead of the command's own arguments, and KAVREL_CLOUD_URL in the
        // environment points kavrelctl at this server.
        return runKavrelctl(QStringList{QStringLiteral("--data-dir"), dataDir.path()} + args,
                            {{QStringLiteral("KAVREL_CLOUD_URL"), server.url()}}, input);
    }
    int loginWith(const QTemporaryDir& dataDir, const QString& email, const QByteArray& password) {
        // The password is fed on standard input with a trailing newline, as a prompt reads it;
        // only the exit code comes back.
        return kavrelctl(dataDir, {QStringLiteral("login"), email}, password + '\n').exitCode;
    }
    // True only for exit code 0 together with output that trims to exactly "success", so a
    // logged-out run (exit 1) counts as false.
    bool syncs(const QTemporaryDir& dataDir) {
        const CliRun run = kavrelctl(dataDir, {QStringLiteral("sync")});
        return run.exitCode == 0 && run.out.trimmed() == QStringLiteral("success");
    }

    PocketBaseTestServer server;
    std::string userId;
    SyncConfig config;
    MemorySettingsStore settings;
    KeychainCredentialStore credentials;
};

TEST_F(KeyringTest, SecretsAreWrittenReadAndDeleted) {
    const QString entry = QStringLiteral("kavrel_keyring_test");
    // The value holds non-ASCII letters, so the check also covers the UTF-8 round trip through the
    // keyring.
    EXPECT_TRUE(QCoro::waitFor(credentials.writeSecret(entry, QStringLiteral("gizli ğüşiöç"))));
    EXPECT_EQ(secret(entry), QStringLiteral("gizli ğüşiöç"));
    QCoro::waitFor(credentials.deleteSecret(entry));
    EXPECT_EQ(secret(entry), std::nullopt);
}

TEST_F(KeyringTest, TokenAndPasswordLiveInTheKeyringUntilLogout) {
    TessarCloudAuthService auth(settings, credentials, config);
    // login resolves to nullopt when it succeeds.
    ASSERT_EQ(QCoro::waitFor(
                  auth.login(QStringLiteral("ayse@example.com"), QStringLiteral("parola 123"))),
              std::nullopt);
    // The notice is streamed on failure so a keyring problem shows up in the test output.
    EXPECT_TRUE(auth.credentialNotice().isEmpty()) << auth.credentialNotice().toStdString();
    EXPECT_EQ(secret(entry(kToken, userId)), auth.token());
    EXPECT_EQ(secret(entry(kPassword, userId)), QStringLiteral("parola 123"));
    // The token must be in the keyring only, not also under its key in the settings store.
    EXPECT_FALSE(settings.contains(QStringLiteral("tessar_pb_token")));

    // A restart finds the session in the keyring, and the server accepts it.
    TessarCloudAuthService restarted(settings, credentials, config);
    // initialize() finds the session from the settings and the user-scoped keyring entries alone.
    QCoro::waitFor(restarted.initialize());
    EXPECT_TRUE(restarted.isLoggedIn());
    EXPECT_EQ(restarted.token(), auth.token());
    // ensureValidSession checks the token against the server; afterwards the entry must equal
    // whatever token the restarted service holds.
    EXPECT_TRUE(QCoro::waitFor(restarted.ensureValidSession()));
    EXPECT_EQ(secret(entry(kToken, userId)), restarted.token());

    // Logout removes both entries, and a service started later over the same settings finds no
    // session.
    QCoro::waitFor(restarted.logout());
    EXPECT_EQ(secret(entry(kToken, userId)), std::nullopt);
    EXPECT_EQ(secret(entry(kPassword, userId)), std::nullopt);
    TessarCloudAuthService afterLogout(settings, credentials, config);
    QCoro::waitFor(afterLogout.initialize());
    EXPECT_FALSE(afterLogout.isLoggedIn());
}

// kavrelctl keeps the session between its runs only through the keyring.
TEST_F(KeyringTest, KavrelctlCommandsShareTheSessionThroughTheKeyring) {
    QTemporaryDir dataDir;
    const auto run = [&](const QStringList& args, const QByteArray& input = {}) {
        return kavrelctl(dataDir, args, input);
    };

    // Before any login there is no session to use, so sync exits 1 and prints the idle status
    // line.
    const CliRun loggedOut = run({QStringLiteral("sync")});
    EXPECT_EQ(loggedOut.exitCode, 1);
    EXPECT_TRUE(loggedOut.out.startsWith(QStringLiteral("idle: Oturum süresi dolmuş.")))
        << loggedOut.out.toStdString();

    const CliRun login =
        run({QStringLiteral("login"), QStringLiteral("ayse@example.com")}, "parola 123\n");
    ASSERT_EQ(login.exitCode, 0) << login.err.toStdString();
    EXPECT_TRUE(login.err.isEmpty()) << login.err.toStdString();
    // The settings file is searched as raw text, so the token key cannot be missed in any group.
    QFile settingsFile(dataDir.filePath(QStringLiteral("kavrel-settings.ini")));
    ASSERT_TRUE(settingsFile.open(QIODevice::ReadOnly));
    EXPECT_FALSE(settingsFile.readAll().contains("tessar_pb_token"));

    const CliRun first = run({QStringLiteral("sync")});
    EXPECT_EQ(first.exitCode, 0) << first.out.toStdString() << first.err.toStdString();
    EXPECT_EQ(first.out.trimmed(), QStringLiteral("success"));
    // The first sync creates exactly one cloud record, carrying the device name kavrelctl reports.
    ASSERT_EQ(server.records().size(), 1u);
    EXPECT_EQ(server.records().front()["device_name"], "Windows PC");

    EXPECT_EQ(run({QStringLiteral("push")}).exitCode, 0);

    // Without the collection, sync exits 1 with an error line. The collection is restored before
    // the next step.
    server.setCollectionPresent(false);
    const CliRun missing = run({QStringLiteral("sync")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.startsWith(QStringLiteral("error: PocketBase sunucusunda")));
    server.setCollectionPresent(true);

    // Without --yes, wipe refuses with exit code 2. With it, the single record stays but its data
    // carries wipedAt.
    EXPECT_EQ(run({QStringLiteral("wipe")}).exitCode, 2);
    const CliRun wiped = run({QStringLiteral("wipe"), QStringLiteral("--yes")});
    EXPECT_EQ(wiped.exitCode, 0) << wiped.out.toStdString();
    ASSERT_EQ(server.records().size(), 1u);
    EXPECT_TRUE(server.records().front()["data"].contains("wipedAt"));

    // The token sits under the name scoped to this data folder. Logout removes it, and the next
    // sync is logged out again.
    EXPECT_TRUE(secret(entry(kToken, userId, dataDir.path())));
    EXPECT_EQ(run({QStringLiteral("logout")}).exitCode, 0);
    EXPECT_EQ(secret(entry(kToken, userId, dataDir.path())), std::nullopt);
    EXPECT_EQ(run({QStringLiteral("sync")}).exitCode, 1);
}

// Two data folders never share or overwrite a session: each logs in as its own account, and a
// logout in one leaves the others logged in, the same account's included.
TEST_F(KeyringTest, DataFoldersKeepTheirOwnSessions) {
    // A second account, so that folders a and c share one user and b holds the other.
    const std::string otherId = server.addUser("mehmet@example.com", "parola 456", "Mehmet");
    QTemporaryDir a;
    QTemporaryDir b;
    QTemporaryDir c;
    ASSERT_EQ(loginWith(a, QStringLiteral("ayse@example.com"), "parola 123"), 0);
    ASSERT_EQ(loginWith(b, QStringLiteral("mehmet@example.com"), "parola 456"), 0);
    ASSERT_EQ(loginWith(c, QStringLiteral("ayse@example.com"), "parola 123"), 0);
    ASSERT_TRUE(syncs(a));
    ASSERT_TRUE(syncs(b));
    // Each account has its own record, two in total, even though a and c log in as the same user.
    ASSERT_TRUE(server.recordOf(userId));
    ASSERT_TRUE(server.recordOf(otherId));
    EXPECT_EQ(server.records().size(), 2u);

    // c's logout removes only c's entries: a keeps the same account's session and b keeps its own.
    ASSERT_EQ(kavrelctl(c, {QStringLiteral("logout")}).exitCode, 0);
    EXPECT_FALSE(syncs(c));
    EXPECT_TRUE(syncs(a));
    EXPECT_TRUE(syncs(b));
    EXPECT_TRUE(secret(entry(kToken, userId, a.path())));
    EXPECT_TRUE(secret(entry(kPassword, otherId, b.path())));
    EXPECT_EQ(secret(entry(kToken, userId, c.path())), std::nullopt);
    EXPECT_EQ(server.records().size(), 2u);
}

// Earlier versions kept one entry of each for all folders; the folder whose account they hold
// takes them over once and stays logged in, another folder leaves them alone.
TEST_F(KeyringTest, TheSharedEntriesOfEarlierVersionsMoveToTheirFolder) {
    server.addUser("mehmet@example.com", "parola 456", "Mehmet");
    QTemporaryDir mine;
    QTemporaryDir other;
    ASSERT_EQ(loginWith(mine, QStringLiteral("ayse@example.com"), "parola 123"), 0);
    ASSERT_EQ(loginWith(other, QStringLiteral("mehmet@example.com"), "parola 456"), 0);
    // What an earlier version left: the session under the shared names.
    const std::optional<QString> token = secret(entry(kToken, userId, mine.path()));
    ASSERT_TRUE(token);
    // Each secret is copied under the bare kind name and its scoped entry is deleted. This leaves
    // only shared entries for mine's account.
    for (const char* kind : {kToken, kPassword}) {
        const QString scoped = entry(kind, userId, mine.path());
        ASSERT_TRUE(
            QCoro::waitFor(credentials.writeSecret(QString::fromLatin1(kind), *secret(scoped))));
        QCoro::waitFor(credentials.deleteSecret(scoped));
    }

    // other holds a different account, so its sync must succeed and leave the shared token where
    // it is.
    EXPECT_TRUE(syncs(other));
    EXPECT_EQ(secret(QString::fromLatin1(kToken)), token);

    // mine's sync moves both shared entries under its scoped names and deletes the shared ones.
    // The second sync shows the moved session still works.
    EXPECT_TRUE(syncs(mine));
    EXPECT_EQ(secret(QString::fromLatin1(kToken)), std::nullopt);
    EXPECT_EQ(secret(QString::fromLatin1(kPassword)), std::nullopt);
    EXPECT_TRUE(secret(entry(kToken, userId, mine.path())));
    EXPECT_EQ(secret(entry(kPassword, userId, mine.path())), QStringLiteral("parola 123"));
    EXPECT_TRUE(syncs(mine));
}

} // namespace
