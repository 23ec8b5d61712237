/*
 * Drives TessarCloudAuthService against a local PocketBase test server, with in-memory settings
 * and credential stores that the fixture keeps alive across several service instances in one test.
 * Each test builds a service, runs login, initialize, ensureValidSession or logout to completion
 * with QCoro::waitFor, and then checks what ended up in the settings store, the credential store,
 * the server's request log and the captured diagnostic lines. A restart is simulated by building a
 * second service over the same two stores and calling initialize before anything else. Faults
 * added to the server change how it answers a matching request (status, body, content type, delay,
 * headers), which is how the error paths are reached.
 */
#include "core/config/setting_keys.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/settings_store.h"
#include "services/tessar_cloud_auth_service.h"
#include "support/cloud_doubles.h"
#include "support/pocketbase_test_server.h"

#include <QCoroTask>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Key strings are taken from SettingKeys once, so the checks below look up exactly the keys the
// service writes.
const QString kTokenKey = SettingKeys::cloudToken.key();
const QString kUserKey = SettingKeys::cloudUserId.key();
const QString kEmailKey = SettingKeys::cloudEmail.key();
const QString kNameKey = SettingKeys::cloudName.key();

// The entries the session of `auth` keeps in the credential store for `user` (by default the
// account it is logged in with).
QString tokenEntry(const TessarCloudAuthService& auth, const std::string& user = {}) {
    // An empty `user` falls back to the account the service is logged in with; passing an id names
    // the entry before login or initialize has set one, as the shared-entry and other-account
    // tests need.
    return auth.entryName(TessarCloudAuthService::kTokenEntry,
                          user.empty() ? auth.userId() : QString::fromStdString(user));
}
QString passwordEntry(const TessarCloudAuthService& auth, const std::string& user = {}) {
    return auth.entryName(TessarCloudAuthService::kPasswordEntry,
                          user.empty() ? auth.userId() : QString::fromStdString(user));
}

// Every service built in a test body is a local, so it is destroyed before these members and never
// outlives the stores it was given.
class AuthTest : public ::testing::Test {
protected:
    AuthTest() {
        // The lambda captures `this`, so the destructor clears the sink before `diagnostics` goes
        // away; tests read this list to check what was logged and that no password or token leaked
        // into it.
        setDiagnosticSink([this](const QString& line) { diagnostics.append(line); });
        // No name is given, so tests can check the display-name fallback to the e-mail.
        userId = server.addUser("ayse@example.com", "gizli-parola-1", std::nullopt);
    }
    ~AuthTest() override { setDiagnosticSink(nullptr); }

    // The refresh timeout can be shortened per test; with 300ms, a refresh answer delayed by 2s is
    // cut off as a timeout.
    SyncConfig config(std::chrono::milliseconds refreshTimeout = 3s) const {
        SyncConfig c;
        c.serverUrl = server.url();
        c.loginTimeout = 3s;
        c.refreshTimeout = refreshTimeout;
        return c;
    }

    // Returns std::nullopt on success, otherwise the text shown to the user.
    std::optional<QString> login(TessarCloudAuthService& auth, const QString& email,
                                 const QString& password) {
        return QCoro::waitFor(auth.login(email, password));
    }

    PocketBaseTestServer server;
    std::string userId;
    MemorySettingsStore settings;
    MemoryCredentialStore credentials;
    QStringList diagnostics;
};

TEST_F(AuthTest, LoginStoresTheSessionAndKeepsThePasswordOnlyInTheCredentialStore) {
    TessarCloudAuthService auth(settings, credentials, config());
    int changed = 0;
    QObject::connect(&auth, &TessarCloudAuthService::changed, [&] { ++changed; });

    // Leading spaces and a tab around the e-mail check that it is trimmed both in what is stored
    // and in the `identity` field sent to the server.
    EXPECT_EQ(
        login(auth, QStringLiteral("  ayse@example.com \t"), QStringLiteral("gizli-parola-1")),
        std::nullopt);

    EXPECT_TRUE(auth.isLoggedIn());
    EXPECT_EQ(auth.userId(), QString::fromStdString(userId));
    EXPECT_EQ(auth.email(), QStringLiteral("ayse@example.com"));
    // The server gave no name: the trimmed e-mail stands in.
    EXPECT_EQ(auth.displayName(), QStringLiteral("ayse@example.com"));
    // The token is a secret: in the credential store, never in the settings file.
    EXPECT_FALSE(settings.contains(kTokenKey));
    // The token entry is named per account, so it is looked up through entryName rather than by a
    // fixed string.
    EXPECT_EQ(credentials.secrets.value(tokenEntry(auth)), auth.token());
    EXPECT_EQ(settings.getString(kUserKey), QString::fromStdString(userId));
    EXPECT_EQ(settings.getString(kNameKey), QStringLiteral("ayse@example.com"));
    EXPECT_EQ(credentials.secrets.value(passwordEntry(auth)), QStringLiteral("gizli-parola-1"));
    // At least once, not exactly once: login may signal more than one change.
    EXPECT_GE(changed, 1);
    EXPECT_TRUE(auth.credentialNotice().isEmpty());

    // The first request logged is the login itself, so its JSON body shows what was sent as
    // identity.
    const auto sent = server.requests().front();
    EXPECT_EQ(nlohmann::json::parse(sent.body)["identity"], "ayse@example.com");

    // The stored session comes back without the server.
    TessarCloudAuthService restored(settings, credentials, config());
    QCoro::waitFor(restored.initialize());
    EXPECT_TRUE(restored.isLoggedIn());
    EXPECT_EQ(restored.token(), auth.token());
    // Still one request: initialize restored the session from the stores alone, without asking the
    // server.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(AuthTest, LoginTakesTheServersNameAndStoresEmptyTextForAMissingEmail) {
    const std::string named = server.addUser("mehmet@example.com", "parola", "Mehmet Yılmaz");
    TessarCloudAuthService auth(settings, credentials, config());
    ASSERT_EQ(login(auth, QStringLiteral("mehmet@example.com"), QStringLiteral("parola")),
              std::nullopt);
    EXPECT_EQ(auth.displayName(), QStringLiteral("Mehmet Yılmaz"));

    // This answer has a null name and no e-mail at all, so the stored e-mail is empty text and the
    // display name falls back to the trimmed typed address.
    server.addFault({"POST", "auth-with-password", 200,
                     R"({"token":"abc.def.ghi","record":{"id":"u1","name":null}})"});
    ASSERT_EQ(login(auth, QStringLiteral(" x@example.com "), QStringLiteral("p")), std::nullopt);
    EXPECT_EQ(settings.getString(kEmailKey), QString());
    EXPECT_EQ(auth.displayName(), QStringLiteral("x@example.com"));
    EXPECT_EQ(auth.userId(), QStringLiteral("u1"));
}

TEST_F(AuthTest, RefusedLoginGivesTheServersMessageOrTheFixedTextAndStoresNothing) {
    struct Case {
        const char* name;
        std::optional<PocketBaseTestServer::Fault> fault;
        QString expected;
    };
    // The wrong-password case uses the server's own refusal, which maps to a fixed text; an HTML
    // body or a null message gives the generic text; a 429 maps to its own fixed text whatever the
    // message says; any other message is shown as the server sent it.
    const std::vector<Case> cases = {
        {"wrong password", std::nullopt, QStringLiteral("E-posta veya şifre hatalı.")},
        {"html page",
         PocketBaseTestServer::Fault{"POST", "auth", 502, "<html>Bad gateway</html>", "text/html"},
         QStringLiteral("Giriş yapılamadı.")},
        {"json without message",
         PocketBaseTestServer::Fault{"POST", "auth", 403, R"({"message":null})"},
         QStringLiteral("Giriş yapılamadı.")},
        {"0.22 envelope",
         PocketBaseTestServer::Fault{"POST", "auth", 400,
                                     R"({"code":400,"message":"Eski sürüm.","data":{}})"},
         QStringLiteral("Eski sürüm.")},
        {"rate limited",
         PocketBaseTestServer::Fault{"POST", "auth", 429,
                                     R"({"data":{},"message":"Too Many Requests.","status":429})"},
         QStringLiteral("Çok fazla deneme yapıldı. Lütfen biraz sonra tekrar deneyin.")},
        {"unknown message shown as it comes",
         PocketBaseTestServer::Fault{"POST", "auth", 400, R"({"message":"Hook refused it."})"},
         QStringLiteral("Hook refused it.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only cases with a fault add one; the wrong-password case relies on the server refusing
        // the bad password by itself.
        if (c.fault)
            server.addFault(*c.fault);
        TessarCloudAuthService auth(settings, credentials, config());
        EXPECT_EQ(login(auth, QStringLiteral("ayse@example.com"), QStringLiteral("yanlış")),
                  c.expected);
        EXPECT_FALSE(auth.isLoggedIn());
        EXPECT_FALSE(settings.contains(kTokenKey));
        // Settings and credentials are shared by all cases, so this also proves no earlier refused
        // case left anything behind.
        EXPECT_TRUE(credentials.secrets.isEmpty());
    }
}

TEST_F(AuthTest, LoginRefusesAPlainHttpServerThatIsNotLocal) {
    SyncConfig remote = config();
    // Plain http to a non-local host is refused, and the message mentions https.
    remote.serverUrl = QStringLiteral("http://pb.example.com");
    TessarCloudAuthService auth(settings, credentials, remote);
    const auto failure = login(auth, QStringLiteral("ayse@example.com"), QStringLiteral("p"));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->contains(QStringLiteral("https"))) << failure->toStdString();
    EXPECT_FALSE(auth.isLoggedIn());
}

TEST_F(AuthTest, RedirectsToAnotherServerGetNeitherPasswordNorToken) {
    PocketBaseTestServer elsewhere;
    // Builds a fault whose Location header points at the same path on the second server, so
    // following it would send the request there.
    const auto redirect = [&](const std::string& path, int status) {
        return PocketBaseTestServer::Fault{
            "POST",
            path,
            status,
            "",
            "application/json",
            0ms,
            1,
            {{"Location", elsewhere.url().toStdString() + "/api/collections/users/" + path}}};
    };
    TessarCloudAuthService auth(settings, credentials, config());
    // A 307 keeps the method and body on redirect, so following it would resend the password to
    // the other server.
    server.addFault(redirect("auth-with-password", 307));
    const auto refused =
        login(auth, QStringLiteral("ayse@example.com"), QStringLiteral("gizli-parola-1"));
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->contains(QStringLiteral("yönlendirdi"))) << refused->toStdString();
    EXPECT_FALSE(auth.isLoggedIn());

    // After the refusal, a normal login on the same service still works.
    ASSERT_EQ(login(auth, QStringLiteral("ayse@example.com"), QStringLiteral("gizli-parola-1")),
              std::nullopt);
    const QString token = auth.token();
    // A 308 on refresh would carry the Authorization header along with it.
    server.addFault(redirect("auth-refresh", 308));
    // Counted as a network failure: the session stays, the token went nowhere.
    EXPECT_TRUE(QCoro::waitFor(auth.ensureValidSession()));
    EXPECT_EQ(auth.token(), token);
    // The second server saw no request at all, neither the password nor the token.
    EXPECT_TRUE(elsewhere.requests().empty());
}

TEST_F(AuthTest, AnOversizedAnswerIsRefused) {
    TessarCloudAuthService auth(settings, credentials, config());
    server.addFault(
        {"POST", "auth-with-password", 200,
         R"({"token":"t","record":{"id":"u1"},"pad":")" + std::string(2 << 20, 'x') + "\"}"});
    const auto failure = login(auth, QStringLiteral("ayse@example.com"), QStringLiteral("p"));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->contains(QStringLiteral("çok büyük"))) << failure->toStdString();
    EXPECT_FALSE(auth.isLoggedIn());
}

TEST_F(AuthTest, RefreshReplacesTheTokenAndSendsTheOldOneAsBearer) {
    TessarCloudAuthService auth(settings, credentials, config());
    ASSERT_EQ(login(auth, QStringLiteral("ayse@example.com"), QStringLiteral("gizli-parola-1")),
              std::nullopt);
    const QString oldToken = auth.token();
    // The test server's tokens carry their expiry, so moving its clock forward makes the refreshed
    // token differ from the old one.
    server.advanceClock(60s); // a later expiry makes a different token
    server.clearRequests();

    EXPECT_TRUE(QCoro::waitFor(auth.ensureValidSession()));

    ASSERT_EQ(server.requests().size(), 1u);
    // The refresh authenticates with the token it is about to replace.
    EXPECT_EQ(server.requests().front().authorization, "Bearer " + oldToken.toStdString());
    EXPECT_NE(auth.token(), oldToken);
    EXPECT_EQ(credentials.secrets.value(tokenEntry(auth)), auth.token());
    EXPECT_FALSE(settings.contains(kTokenKey));

    // A 200 without a token keeps the old one.
    server.addFault({"POST", "auth-refresh", 200, R"({"record":{}})"});
    const QString current = auth.token();
    EXPECT_TRUE(QCoro::waitFor(auth.ensureValidSession()));
    EXPECT_EQ(auth.token(), current);
}

TEST_F(AuthTest, EmptyTokenAnswersFalseWithoutARequest) {
    TessarCloudAuthService auth(settings, credentials, config());
    QCoro::waitFor(auth.initialize());
    // Fresh stores hold no token, so the answer is false before any request is made.
    EXPECT_FALSE(QCoro::waitFor(auth.ensureValidSession()));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(AuthTest, ExpiredTokenLogsInAgainWithTheStoredPassword) {
    TessarCloudAuthService auth(settings, credentials, config());
    ASSERT_EQ(login(auth, QStringLiteral("ayse@example.com"), QStringLiteral("gizli-parola-1")),
              std::nullopt);
    // Eight days moves past the token lifetime, so the refresh is refused and the stored password
    // is used.
    server.advanceClock(std::chrono::hours(24 * 8)); // past the 7-day lifetime
    server.clearRequests();

    // A restart in between: the e-mail comes from the settings store.
    TessarCloudAuthService restarted(settings, credentials, config());
    QCoro::waitFor(restarted.initialize());
    EXPECT_TRUE(QCoro::waitFor(restarted.ensureValidSession()));
    EXPECT_TRUE(restarted.isLoggedIn());
    // One refused refresh, then one password login, in that order of fallback.
    EXPECT_EQ(server.countRequests("POST", "auth-refresh"), 1);
    EXPECT_EQ(server.countRequests("POST", "auth-with-password"), 1);
    // The new token is accepted by the server.
    server.clearRequests();
    // The new token now refreshes on its own, with no second password login.
    EXPECT_TRUE(QCoro::waitFor(restarted.ensureValidSession()));
    EXPECT_EQ(server.countRequests("POST", "auth-with-password"), 0);
}

TEST_F(AuthTest, RefusedRefreshWithoutAWorkingReloginLogsOut) {
    struct Case {
        const char* name;
        bool keepPassword;
        bool changePasswordOnServer;
    };
    // Both cases end in a refused refresh with no usable password: one has none stored, the other
    // has one the server no longer accepts.
    for (const Case c : {Case{"no stored password", false, false},
                         Case{"password changed on the server", true, true}}) {
        SCOPED_TRACE(c.name);
        diagnostics.clear();
        TessarCloudAuthService auth(settings, credentials, config());
        ASSERT_EQ(login(auth, QStringLiteral("ayse@example.com"), QStringLiteral("gizli-parola-1")),
                  std::nullopt);
        if (!c.keepPassword)
            credentials.secrets.clear();
        if (c.changePasswordOnServer)
            server.setPassword(userId, "yeni-parola");

        // A 401 with an empty body is the refusal that leads to the password fallback.
        server.addFault({"POST", "auth-refresh", 401, ""});
        EXPECT_FALSE(QCoro::waitFor(auth.ensureValidSession()));
        EXPECT_FALSE(auth.isLoggedIn());
        for (const QString& k : {kTokenKey, kUserKey, kEmailKey, kNameKey})
            EXPECT_FALSE(settings.contains(k)) << k.toStdString();
        EXPECT_TRUE(credentials.secrets.isEmpty());
        if (c.changePasswordOnServer) {
            EXPECT_TRUE(diagnostics.contains(
                QStringLiteral("Otomatik tekrar giriş başarısız: E-posta veya şifre hatalı.")))
                << diagnostics.join(u'\n').toStdString();
        }
        // No diagnostic line may contain the password, whether or not the relogin was tried.
        for (const QString& line : diagnostics)
            EXPECT_FALSE(line.contains(QStringLiteral("gizli-parola-1")));
        // The password is put back so the next case can log in.
        server.setPassword(userId, "gizli-parola-1");
    }
}

TEST_F(AuthTest, ATokenLeftInTheSettingsByEarlierVersionsMovesToTheCredentialStore) {
    const QString token = QString::fromStdString(server.tokenFor(userId));
    // Both with and without a working credential store, the token found in the settings is taken
    // over and removed from there.
    for (const bool available : {true, false}) {
        SCOPED_TRACE(available);
        credentials.available = available;
        credentials.secrets.clear();
        settings.setString(kTokenKey, token);
        settings.setString(kUserKey, QString::fromStdString(userId));

        TessarCloudAuthService auth(settings, credentials, config());
        QCoro::waitFor(auth.initialize());
        EXPECT_TRUE(auth.isLoggedIn());
        EXPECT_EQ(auth.token(), token);
        EXPECT_FALSE(settings.contains(kTokenKey));
        // Without a credential store, the token stays only in memory for this run, and a notice
        // says so.
        EXPECT_EQ(credentials.secrets.value(tokenEntry(auth)), available ? token : QString());
        EXPECT_EQ(auth.credentialNotice().isEmpty(), available);
    }
}

TEST_F(AuthTest, RefreshTimeOutKeepsTheSession) {
    TessarCloudAuthService auth(settings, credentials, config(300ms));
    ASSERT_EQ(login(auth, QStringLiteral("ayse@example.com"), QStringLiteral("gizli-parola-1")),
              std::nullopt);
    const QString token = auth.token();
    // Status 0 with a 2s delay goes past the 300ms refresh timeout, so the request times out
    // rather than being answered.
    server.addFault({"POST", "auth-refresh", 0, "", "", 2s});

    EXPECT_TRUE(QCoro::waitFor(auth.ensureValidSession()));
    EXPECT_EQ(auth.token(), token);
    EXPECT_EQ(credentials.secrets.value(tokenEntry(auth)), token);
    // Exactly one line is logged for the timeout, and it must not contain the token.
    ASSERT_EQ(diagnostics.size(), 1);
    EXPECT_TRUE(diagnostics.front().startsWith(QStringLiteral("ensureValidSession ağ hatası: ")))
        << diagnostics.front().toStdString();
    EXPECT_FALSE(diagnostics.front().contains(token));
}

TEST_F(AuthTest, LogoutRemovesEveryKeyAndTheCredential) {
    TessarCloudAuthService auth(settings, credentials, config());
    ASSERT_EQ(login(auth, QStringLiteral("ayse@example.com"), QStringLiteral("gizli-parola-1")),
              std::nullopt);
    int changed = 0;
    QObject::connect(&auth, &TessarCloudAuthService::changed, [&] { ++changed; });
    QCoro::waitFor(auth.logout());
    EXPECT_FALSE(auth.isLoggedIn());
    for (const QString& k : {kTokenKey, kUserKey, kEmailKey, kNameKey})
        EXPECT_FALSE(settings.contains(k)) << k.toStdString();
    EXPECT_TRUE(credentials.secrets.isEmpty());
    // Exactly one change signal, so anything listening refreshes once per logout.
    EXPECT_EQ(changed, 1);
}

// One credential store serves every data folder: each folder's session lives in entries of its
// own, named after the server, the account and the folder.
TEST_F(AuthTest, EachDataFolderKeepsItsOwnSession) {
    server.addUser("mehmet@example.com", "parola-2", "Mehmet");
    struct Folder {
        QString path;
        QString email;
        QString password;
        MemorySettingsStore settings = {};
    };
    std::vector<Folder> folders;
    folders.push_back({"/veri/a", "ayse@example.com", "gizli-parola-1"});
    folders.push_back({"/veri/b", "mehmet@example.com", "parola-2"});
    folders.push_back({"/veri/c", "ayse@example.com", "gizli-parola-1"});
    std::vector<QString> tokens;
    for (Folder& folder : folders) {
        TessarCloudAuthService auth(folder.settings, credentials, config(), folder.path);
        ASSERT_EQ(login(auth, folder.email, folder.password), std::nullopt);
        tokens.push_back(auth.token());
        server.advanceClock(1s); // another expiry, another token
    }
    // Six entries: three folders, each with a token and a password entry.
    EXPECT_EQ(credentials.secrets.size(), 6);

    // Each call builds a new service over the folder's settings and the shared credentials, which
    // simulates a restart of that folder.
    const auto restarted = [&](Folder& folder) {
        auto auth = std::make_unique<TessarCloudAuthService>(folder.settings, credentials, config(),
                                                             folder.path);
        QCoro::waitFor(auth->initialize());
        return auth;
    };
    for (std::size_t i = 0; i < folders.size(); ++i)
        EXPECT_EQ(restarted(folders[i])->token(), tokens[i]) << i;

    // Logging out in C, logged in as the same account as A, leaves A and B as they were.
    QCoro::waitFor(restarted(folders[2])->logout());
    // A second restart of C finds no session, so the logout removed its entries for good.
    EXPECT_FALSE(restarted(folders[2])->isLoggedIn());
    for (const std::size_t i : {0u, 1u}) {
        const auto auth = restarted(folders[i]);
        EXPECT_TRUE(auth->isLoggedIn()) << i;
        EXPECT_EQ(auth->token(), tokens[i]) << i;
        EXPECT_TRUE(QCoro::waitFor(auth->ensureValidSession())) << i;
        // A successful refresh may replace the token, so the expected value is updated for the
        // later check of B.
        tokens[i] = auth->token(); // renewed
    }
    // Four remain: C's two entries went, while A's stayed even though A uses the same account as
    // C.
    EXPECT_EQ(credentials.secrets.size(), 4);

    // Another account in A: the first account's secrets go, B's stay.
    const auto a = restarted(folders[0]);
    ASSERT_EQ(login(*a, QStringLiteral("mehmet@example.com"), QStringLiteral("parola-2")),
              std::nullopt);
    // Still four: A's entries for its first account were replaced by two for the new account, and
    // B's two are untouched.
    EXPECT_EQ(credentials.secrets.size(), 4);
    EXPECT_EQ(restarted(folders[1])->token(), tokens[1]);
}

// Earlier versions kept one token and one password entry for every folder. The folder whose
// account the token belongs to takes both over on start; other folders leave them alone.
TEST_F(AuthTest, SharedEntriesOfEarlierVersionsMoveToTheFolderOfTheirAccount) {
    const std::string otherId = server.addUser("mehmet@example.com", "parola-2", "Mehmet");
    const QString mine = QString::fromStdString(server.tokenFor(userId));
    const QString old = QStringLiteral("tessar_pb_token");
    const QString oldPassword = QStringLiteral("tessar_pb_password");
    struct Case {
        const char* name;
        QString oldToken;
        bool hasOwnEntry;
        bool moves;
    };
    const std::vector<Case> cases = {
        {"this account's token", mine, false, true},
        {"another account's token", QString::fromStdString(server.tokenFor(otherId)), false, false},
        {"not a token", QStringLiteral("abc"), false, false},
        {"the folder has its own entry already", mine, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with only the two shared entries, holding either a token of this
        // folder's account, another account's token or a string that is no token.
        credentials.secrets = {{old, c.oldToken}, {oldPassword, QStringLiteral("gizli-parola-1")}};
        MemorySettingsStore folderSettings;
        // The folder's settings name the account, which is how initialize decides whether the
        // shared token is its own.
        folderSettings.setString(kUserKey, QString::fromStdString(userId));
        folderSettings.setString(kEmailKey, QStringLiteral("ayse@example.com"));
        TessarCloudAuthService auth(folderSettings, credentials, config(), QStringLiteral("/veri"));
        // The own entry is inserted after construction, because its name comes from the service,
        // but before initialize reads the store.
        if (c.hasOwnEntry)
            credentials.secrets.insert(tokenEntry(auth, userId), QStringLiteral("kendi"));

        QCoro::waitFor(auth.initialize());
        if (c.moves) {
            EXPECT_EQ(auth.token(), mine);
            const QMap<QString, QString> moved{{tokenEntry(auth), mine},
                                               {passwordEntry(auth), "gizli-parola-1"}};
            // After the move, only the folder's own two entries remain; both shared entries are
            // gone.
            EXPECT_EQ(credentials.secrets, moved);
            EXPECT_TRUE(QCoro::waitFor(auth.ensureValidSession()));
        } else {
            // Without a move, the service is logged in only through its own entry, and the shared
            // entries are left exactly as they were.
            EXPECT_EQ(auth.isLoggedIn(), c.hasOwnEntry);
            EXPECT_EQ(credentials.secrets.value(old), c.oldToken);
            EXPECT_EQ(credentials.secrets.value(oldPassword), QStringLiteral("gizli-parola-1"));
        }
    }
}

// A refresh that names another account is no session of this folder's account: it logs in
// again with this account's password, or logs out.
TEST_F(AuthTest, ARefreshAnsweredForAnotherAccountIsNotAccepted) {
    const std::string otherId = server.addUser("mehmet@example.com", "parola-2", "Mehmet");
    const QString theirs = QString::fromStdString(server.tokenFor(otherId));
    for (const bool withPassword : {true, false}) {
        SCOPED_TRACE(withPassword);
        diagnostics.clear();
        settings.setString(kUserKey, QString::fromStdString(userId));
        settings.setString(kEmailKey, QStringLiteral("ayse@example.com"));
        TessarCloudAuthService auth(settings, credentials, config());
        // This folder's token entry holds a token issued for the other account, so the refresh
        // answers with that account.
        credentials.secrets = {{tokenEntry(auth, userId), theirs}};
        if (withPassword) {
            credentials.secrets.insert(passwordEntry(auth, userId),
                                       QStringLiteral("gizli-parola-1"));
        }
        QCoro::waitFor(auth.initialize());
        ASSERT_EQ(auth.token(), theirs);

        // With this account's password, the service logs in again and answers true; without it,
        // the session ends and the answer is false.
        EXPECT_EQ(QCoro::waitFor(auth.ensureValidSession()), withPassword);
        EXPECT_TRUE(diagnostics.contains(QStringLiteral("Oturum başka bir hesaba ait: ") +
                                         QString::fromStdString(otherId)));
        EXPECT_NE(auth.token(), theirs);
        EXPECT_EQ(auth.userId(), withPassword ? QString::fromStdString(userId) : QString());
        // In both cases the other account's token is removed from the credential store.
        EXPECT_FALSE(credentials.secrets.values().contains(theirs));
    }
}

TEST_F(AuthTest, WithoutACredentialStoreTheSessionLastsThisRunAndSaysSo) {
    credentials.available = false;
    TessarCloudAuthService auth(settings, credentials, config());
    EXPECT_EQ(login(auth, QStringLiteral("ayse@example.com"), QStringLiteral("gizli-parola-1")),
              std::nullopt);
    EXPECT_TRUE(auth.isLoggedIn());
    EXPECT_EQ(auth.credentialNotice(),
              QStringLiteral("Güvenli kimlik deposu kullanılamıyor: oturum yalnızca bu çalıştırma "
                             "boyunca geçerli, bir sonraki açılışta yeniden giriş yapmanız "
                             "gerekecek."));
    EXPECT_TRUE(credentials.secrets.isEmpty());
    EXPECT_FALSE(settings.contains(kTokenKey));
    // Within this run the in-memory token still refreshes.
    EXPECT_TRUE(QCoro::waitFor(auth.ensureValidSession()));

    // The next start finds no token: logged out, as the notice said.
    TessarCloudAuthService restarted(settings, credentials, config());
    QCoro::waitFor(restarted.initialize());
    EXPECT_FALSE(restarted.isLoggedIn());

    // Expired: no password to log in with, so the session ends.
    server.advanceClock(std::chrono::hours(24 * 8));
    EXPECT_FALSE(QCoro::waitFor(auth.ensureValidSession()));
    EXPECT_FALSE(auth.isLoggedIn());
}

} // namespace
