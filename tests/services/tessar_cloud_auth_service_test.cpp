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

const QString kTokenKey = SettingKeys::cloudToken.key();
const QString kUserKey = SettingKeys::cloudUserId.key();
const QString kEmailKey = SettingKeys::cloudEmail.key();
const QString kNameKey = SettingKeys::cloudName.key();
const QString kPasswordEntry = QStringLiteral("tessar_pb_password");

class AuthTest : public ::testing::Test {
protected:
    AuthTest() {
        setDiagnosticSink([this](const QString& line) { diagnostics.append(line); });
        userId = server.addUser("ayse@example.com", "gizli-parola-1", std::nullopt);
    }
    ~AuthTest() override { setDiagnosticSink(nullptr); }

    SyncConfig config(std::chrono::milliseconds refreshTimeout = 3s) const {
        SyncConfig c;
        c.serverUrl = server.url();
        c.loginTimeout = 3s;
        c.refreshTimeout = refreshTimeout;
        return c;
    }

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

    EXPECT_EQ(
        login(auth, QStringLiteral("  ayse@example.com \t"), QStringLiteral("gizli-parola-1")),
        std::nullopt);

    EXPECT_TRUE(auth.isLoggedIn());
    EXPECT_EQ(auth.userId(), QString::fromStdString(userId));
    EXPECT_EQ(auth.email(), QStringLiteral("ayse@example.com"));
    // The server gave no name: the trimmed e-mail stands in.
    EXPECT_EQ(auth.displayName(), QStringLiteral("ayse@example.com"));
    EXPECT_EQ(settings.getString(kTokenKey), auth.token());
    EXPECT_EQ(settings.getString(kUserKey), QString::fromStdString(userId));
    EXPECT_EQ(settings.getString(kNameKey), QStringLiteral("ayse@example.com"));
    EXPECT_EQ(credentials.secrets.value(kPasswordEntry), QStringLiteral("gizli-parola-1"));
    EXPECT_GE(changed, 1);
    EXPECT_TRUE(auth.credentialNotice().isEmpty());

    const auto sent = server.requests().front();
    EXPECT_EQ(nlohmann::json::parse(sent.body)["identity"], "ayse@example.com");

    // The stored session comes back without the server.
    TessarCloudAuthService restored(settings, credentials, config());
    restored.initialize();
    EXPECT_TRUE(restored.isLoggedIn());
    EXPECT_EQ(restored.token(), auth.token());
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(AuthTest, LoginTakesTheServersNameAndStoresEmptyTextForAMissingEmail) {
    const std::string named = server.addUser("mehmet@example.com", "parola", "Mehmet Yılmaz");
    TessarCloudAuthService auth(settings, credentials, config());
    ASSERT_EQ(login(auth, QStringLiteral("mehmet@example.com"), QStringLiteral("parola")),
              std::nullopt);
    EXPECT_EQ(auth.displayName(), QStringLiteral("Mehmet Yılmaz"));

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
    const std::vector<Case> cases = {
        {"wrong password", std::nullopt, QStringLiteral("Failed to authenticate.")},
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fault)
            server.addFault(*c.fault);
        TessarCloudAuthService auth(settings, credentials, config());
        EXPECT_EQ(login(auth, QStringLiteral("ayse@example.com"), QStringLiteral("yanlış")),
                  c.expected);
        EXPECT_FALSE(auth.isLoggedIn());
        EXPECT_FALSE(settings.contains(kTokenKey));
        EXPECT_TRUE(credentials.secrets.isEmpty());
    }
}

TEST_F(AuthTest, LoginRefusesAPlainHttpServerThatIsNotLocal) {
    SyncConfig remote = config();
    remote.serverUrl = QStringLiteral("http://pb.example.com");
    TessarCloudAuthService auth(settings, credentials, remote);
    const auto failure = login(auth, QStringLiteral("ayse@example.com"), QStringLiteral("p"));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->contains(QStringLiteral("https"))) << failure->toStdString();
    EXPECT_FALSE(auth.isLoggedIn());
}

TEST_F(AuthTest, RefreshReplacesTheTokenAndSendsTheOldOneAsBearer) {
    TessarCloudAuthService auth(settings, credentials, config());
    ASSERT_EQ(login(auth, QStringLiteral("ayse@example.com"), QStringLiteral("gizli-parola-1")),
              std::nullopt);
    const QString oldToken = auth.token();
    server.advanceClock(60s); // a later expiry makes a different token
    server.clearRequests();

    EXPECT_TRUE(QCoro::waitFor(auth.ensureValidSession()));

    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests().front().authorization, "Bearer " + oldToken.toStdString());
    EXPECT_NE(auth.token(), oldToken);
    EXPECT_EQ(settings.getString(kTokenKey), auth.token());

    // A 200 without a token keeps the old one.
    server.addFault({"POST", "auth-refresh", 200, R"({"record":{}})"});
    const QString current = auth.token();
    EXPECT_TRUE(QCoro::waitFor(auth.ensureValidSession()));
    EXPECT_EQ(auth.token(), current);
}

TEST_F(AuthTest, EmptyTokenAnswersFalseWithoutARequest) {
    TessarCloudAuthService auth(settings, credentials, config());
    auth.initialize();
    EXPECT_FALSE(QCoro::waitFor(auth.ensureValidSession()));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(AuthTest, ExpiredTokenLogsInAgainWithTheStoredPassword) {
    TessarCloudAuthService auth(settings, credentials, config());
    ASSERT_EQ(login(auth, QStringLiteral("ayse@example.com"), QStringLiteral("gizli-parola-1")),
              std::nullopt);
    server.advanceClock(std::chrono::hours(24 * 8)); // past the 7-day lifetime
    server.clearRequests();

    // A restart in between: the e-mail comes from the settings store.
    TessarCloudAuthService restarted(settings, credentials, config());
    restarted.initialize();
    EXPECT_TRUE(QCoro::waitFor(restarted.ensureValidSession()));
    EXPECT_TRUE(restarted.isLoggedIn());
    EXPECT_EQ(server.countRequests("POST", "auth-refresh"), 1);
    EXPECT_EQ(server.countRequests("POST", "auth-with-password"), 1);
    // The new token is accepted by the server.
    server.clearRequests();
    EXPECT_TRUE(QCoro::waitFor(restarted.ensureValidSession()));
    EXPECT_EQ(server.countRequests("POST", "auth-with-password"), 0);
}

TEST_F(AuthTest, RefusedRefreshWithoutAWorkingReloginLogsOut) {
    struct Case {
        const char* name;
        bool keepPassword;
        bool changePasswordOnServer;
    };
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

        server.addFault({"POST", "auth-refresh", 401, ""});
        EXPECT_FALSE(QCoro::waitFor(auth.ensureValidSession()));
        EXPECT_FALSE(auth.isLoggedIn());
        for (const QString& k : {kTokenKey, kUserKey, kEmailKey, kNameKey})
            EXPECT_FALSE(settings.contains(k)) << k.toStdString();
        EXPECT_FALSE(credentials.secrets.contains(kPasswordEntry));
        if (c.changePasswordOnServer) {
            EXPECT_TRUE(diagnostics.contains(
                QStringLiteral("Otomatik tekrar giriş başarısız: Failed to authenticate.")))
                << diagnostics.join(u'\n').toStdString();
        }
        for (const QString& line : diagnostics)
            EXPECT_FALSE(line.contains(QStringLiteral("gizli-parola-1")));
        server.setPassword(userId, "gizli-parola-1");
    }
}

TEST_F(AuthTest, RefreshTimeOutKeepsTheSession) {
    TessarCloudAuthService auth(settings, credentials, config(300ms));
    ASSERT_EQ(login(auth, QStringLiteral("ayse@example.com"), QStringLiteral("gizli-parola-1")),
              std::nullopt);
    const QString token = auth.token();
    server.addFault({"POST", "auth-refresh", 0, "", "", 2s});

    EXPECT_TRUE(QCoro::waitFor(auth.ensureValidSession()));
    EXPECT_EQ(auth.token(), token);
    EXPECT_EQ(settings.getString(kTokenKey), token);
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
    EXPECT_EQ(changed, 1);
}

TEST_F(AuthTest, WithoutACredentialStoreTheLoginWorksAndSaysReloginIsOff) {
    credentials.available = false;
    TessarCloudAuthService auth(settings, credentials, config());
    EXPECT_EQ(login(auth, QStringLiteral("ayse@example.com"), QStringLiteral("gizli-parola-1")),
              std::nullopt);
    EXPECT_TRUE(auth.isLoggedIn());
    EXPECT_FALSE(auth.credentialNotice().isEmpty());
    EXPECT_TRUE(credentials.secrets.isEmpty());

    // Expired: no password to log in with, so the session ends.
    server.advanceClock(std::chrono::hours(24 * 8));
    EXPECT_FALSE(QCoro::waitFor(auth.ensureValidSession()));
    EXPECT_FALSE(auth.isLoggedIn());
}

} // namespace
