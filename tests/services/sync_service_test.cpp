/*
 * Drives SyncService against a local PocketBase test server, with in-memory settings, credentials,
 * connectivity and document-store doubles and a temporary database. The fixture's start() builds
 * the auth and sync services, logs in when asked, and clears the server's request log, so each
 * test counts only its own traffic. Tests either wait on a sync coroutine directly or pump the
 * event loop so timer-, mutation- and connectivity-driven syncs run. They then check the recorded
 * requests, the stored record, settings keys and what the document store was asked to merge or
 * export.
 */
#include "core/config/setting_keys.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/settings_store.h"
#include "services/sync_service.h"
#include "services/tessar_cloud_auth_service.h"
#include "support/clock_fixture.h"
#include "support/cloud_doubles.h"
#include "support/pocketbase_test_server.h"
#include "support/record_builders.h"
#include "support/temp_database.h"

#include <QCoroTask>
#include <QCoroTimer>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Json = nlohmann::json;

namespace {

// The message expected whenever a sync or push is attempted without a session.
const QString kSessionMessage = QStringLiteral(
    "Oturum süresi dolmuş. Lütfen Ayarlar sayfasından şifreniz ile tekrar giriş yapın.");

class SyncTest : public ::testing::Test {
protected:
    // Collects diagnostic lines so tests can check the last one. Every timeout is 3 s so a stalled
    // request fails quickly, and the 15 s periodic interval keeps the timer out of short tests
    // unless a test lowers it.
    SyncTest() {
        setDiagnosticSink([this](const QString& line) { diagnostics.append(line); });
        userId = server.addUser("ayse@example.com", "parola-123", "Ayşe");
        config.serverUrl = server.url();
        config.loginTimeout = 3s;
        config.refreshTimeout = 3s;
        config.listTimeout = 3s;
        config.writeTimeout = 3s;
        config.deleteTimeout = 3s;
        config.periodicInterval = 15s;
    }
    // Clears the sink, whose lambda captures this fixture.
    ~SyncTest() override { setDiagnosticSink(nullptr); }

    // Builds the services; `loggedIn` logs in through the server first.
    void start(bool loggedIn = true) {
        // start() may be called again to rebuild both services with a changed config. The previous
        // objects are destroyed on reassignment, and sync is built after auth because it takes
        // *auth.
        auth = std::make_unique<TessarCloudAuthService>(settings, credentials, config);
        sync = std::make_unique<SyncService>(documents, database.helper(), *auth, settings,
                                             connectivity);
        QCoro::waitFor(sync->initialize());
        if (loggedIn) {
            ASSERT_EQ(QCoro::waitFor(auth->login(QStringLiteral("ayse@example.com"),
                                                 QStringLiteral("parola-123"))),
                      std::nullopt);
        }
        // Drops the initialize and login traffic so request counts start at zero.
        server.clearRequests();
    }

    bool syncNow() { return QCoro::waitFor(sync->syncData()); }

    // Lets the event loop run (timers, follow-ups, detached syncs).
    static void pump(std::chrono::milliseconds time) { QCoro::waitFor(QCoro::sleepFor(time)); }

    // The count for "/records" includes those under "/records/". For example, a list and one
    // record fetch give 2 - 1 = 1 list.
    int lists() const { return server.countRequests("GET", "/records") - views(); }
    int views() const { return server.countRequests("GET", "/records/"); }
    int creates() const { return server.countRequests("POST", "/records"); }
    int updates() const { return server.countRequests("PATCH", "/records/"); }

    PocketBaseTestServer server;
    std::string userId;
    SyncConfig config;
    MemorySettingsStore settings;
    MemoryCredentialStore credentials;
    FakeConnectivityMonitor connectivity;
    FakeDocumentStore documents;
    TempDatabase database;
    std::unique_ptr<TessarCloudAuthService> auth;
    std::unique_ptr<SyncService> sync;
    QStringList diagnostics;
};

TEST_F(SyncTest, FirstSyncCreatesTheRecordAndLaterSyncsMergeAndUpdateIt) {
    ScopedClock clock(DateTime::local(2025, 3, 5, 14, 30, 0));
    start();
    documents.exported["marker"] = "ilk";
    // A pending local change, so the first sync must upload.
    settings.setString(SettingKeys::lastLocalMutationTime.key(),
                       QStringLiteral("2025-03-05T11:00:00.000Z"));

    ASSERT_TRUE(syncNow());
    EXPECT_EQ(sync->status(), SyncStatus::success);
    EXPECT_EQ(sync->errorMessage(), std::nullopt);
    // With no record on the server, the first sync creates one instead of updating.
    ASSERT_EQ(server.requests().size(), 3u); // refresh, list, create
    const auto list = server.requests()[1];
    // The list selects the user's records, newest "updated" first, one per page.
    EXPECT_EQ(list.param("filter"), "user_id=\"" + userId + "\"");
    EXPECT_EQ(list.param("sort"), "-updated");
    EXPECT_EQ(list.param("perPage"), "1");
    const auto record = server.recordOf(userId);
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)["data"]["marker"], "ilk");
    EXPECT_EQ((*record)["device_name"], "Windows PC");
    // last_modified carries the sync time in UTC (11:30Z for the fixed 14:30 local clock), not the
    // earlier 11:00Z mutation time.
    EXPECT_EQ((*record)["last_modified"], "2025-03-05T11:30:00.000Z");
    EXPECT_TRUE(documents.merged.empty());
    // The last sync time is kept in local time without a zone suffix.
    EXPECT_EQ(sync->lastSyncTime(), QStringLiteral("2025-03-05T14:30:00.000"));
    EXPECT_EQ(settings.getString(SettingKeys::lastSyncTime.key()),
              QStringLiteral("2025-03-05T14:30:00.000"));
    EXPECT_EQ(settings.getString(SettingKeys::lastSyncDevice.key()), QStringLiteral("Windows PC"));
    // A successful upload clears the pending-mutation mark.
    EXPECT_FALSE(settings.contains(SettingKeys::lastLocalMutationTime.key()));

    // The phone changes the record; the next sync merges it and writes the local set back.
    server.setRecordField((*record)["id"], "data", Json{{"marker", "telefon"}});
    documents.exported["marker"] = "ikinci";
    ASSERT_TRUE(syncNow());
    // The request log was not cleared, so creates stays 1: the second sync patched the existing
    // record.
    EXPECT_EQ(creates(), 1);
    EXPECT_EQ(updates(), 1);
    ASSERT_EQ(documents.merged.size(), 1u);
    // The merge receives the remote value, but the upload is the exported local set, so the cloud
    // ends with "ikinci".
    EXPECT_EQ(documents.merged.front()["marker"], "telefon");
    EXPECT_EQ((*server.recordOf(userId))["data"]["marker"], "ikinci");
    EXPECT_EQ(server.records().size(), 1u);
}

// When neither side changed since the last sync, only the small check travels: the
// record's id and "updated". Any change on either side brings the full exchange back, with
// one document built once for the upload.
TEST_F(SyncTest, SyncWithoutChangesTransfersOnlyTheCheckAndWritesNothing) {
    start();
    const std::string id = server.insertRecord(userId, Json{{"marker", "bulut"}});
    settings.set(SettingKeys::lastLocalMutationTime, QStringLiteral("2025-01-01T00:00:00.000Z"));
    // 20 000 bytes make the full record far bigger than the 10 000-byte bound below, so a small
    // answer proves only the check travelled.
    documents.exported["notes"] = std::string(20'000, 'x'); // a document past the check's size
    ASSERT_TRUE(syncNow());
    // The first sync has a pending change, so it fetches the full record once and uploads once.
    EXPECT_EQ(views(), 1);
    EXPECT_EQ(updates(), 1);
    EXPECT_EQ(documents.exports, 1);
    EXPECT_EQ(server.requests().back().param("fields"), "id,updated");
    int successListener = 0;
    sync->setSuccessListener([&] { ++successListener; });

    // Runs one sync that should find nothing to do, comparing exports, merges, the last sync time
    // and the success listener with their values before the sync.
    const auto unchanged = [&] {
        server.clearRequests();
        const std::optional<QString> lastSync = settings.find(SettingKeys::lastSyncTime);
        const int exports = documents.exports;
        const std::size_t merges = documents.merged.size();
        const int listened = successListener;
        EXPECT_TRUE(syncNow());
        EXPECT_EQ(sync->status(), SyncStatus::success);
        // The session refresh of every sync, and the check.
        EXPECT_EQ(lists(), 1);
        EXPECT_EQ(views() + updates() + creates(), 0);
        EXPECT_EQ(server.requests().back().param("fields"), "id,updated");
        EXPECT_LE(server.answerBytes(), 10'000u);
        EXPECT_EQ(documents.exports, exports);
        EXPECT_EQ(documents.merged.size(), merges);
        EXPECT_EQ(settings.find(SettingKeys::lastSyncTime), lastSync);
        EXPECT_EQ(successListener, listened) << "nothing to reload";
    };
    // Run twice, to show that a no-op sync does not itself cause work in the next one.
    unchanged();
    unchanged();

    // A local change in the journal (a write of another process included).
    database->insertPaymentItem(makeItem(QStringLiteral("p1"), 1, QDate(2025, 4, 1)), false);
    server.clearRequests();
    ASSERT_TRUE(syncNow());
    // The full exchange comes back as one record fetch plus one upload.
    EXPECT_EQ(views() + updates(), 2);
    unchanged();

    // A change on the other side.
    server.setRecordField(id, "data", Json{{"marker", "telefon"}});
    server.clearRequests();
    ASSERT_TRUE(syncNow());
    EXPECT_EQ(views() + updates(), 2);
    EXPECT_EQ(documents.merged.back()["marker"], "telefon");
    unchanged();

    // A restore or merge outside the sync forgets what was in step.
    settings.unset(SettingKeys::lastSyncRemoteStamp);
    server.clearRequests();
    ASSERT_TRUE(syncNow());
    EXPECT_EQ(views() + updates(), 2);
}

TEST_F(SyncTest, QuickSuccessiveCallsShareOneRun) {
    start();
    server.insertRecord(userId, Json{{"version", 1}});
    // Delays a list by 150 ms so the second call arrives while the first run is still busy.
    server.addFault({"GET", "/records", 0, "", "", 150ms}); // keep the first run busy

    // Starts both syncs before awaiting either, so they overlap.
    const auto both = [this]() -> QCoro::Task<std::pair<bool, bool>> {
        auto first = sync->syncData();
        auto second = sync->syncData();
        const bool a = co_await first;
        const bool b = co_await second;
        co_return std::pair{a, b};
    };
    const auto [a, b] = QCoro::waitFor(both());
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
    // One list, one update and one merge show both calls were served by a single run.
    EXPECT_EQ(lists(), 1);
    EXPECT_EQ(updates(), 1);
    EXPECT_EQ(documents.merged.size(), 1u);

    // A call after the run has ended starts a new one.
    EXPECT_TRUE(syncNow());
    EXPECT_EQ(lists(), 2);

    // Failures are shared too.
    server.addFault({"GET", "/records", 500, "", "", 150ms});
    const auto [c, d] = QCoro::waitFor(both());
    EXPECT_FALSE(c);
    EXPECT_FALSE(d);
    EXPECT_EQ(lists(), 3);
}

TEST_F(SyncTest, RefusedListGivesTheMessageForItsStatusAndUploadsNothing) {
    struct Case {
        int status;
        std::string body;
        QString message;
    };
    // 401 and 403 share the session message, and 404 names the missing collection. A JSON message
    // is appended after the code (500), while a non-JSON body (502) or a null message (429) gives
    // the code alone.
    const std::vector<Case> cases = {
        {401, "", QStringLiteral("Oturum süresi dolmuş veya yetkisiz. Lütfen tekrar giriş yapın.")},
        {403, "", QStringLiteral("Oturum süresi dolmuş veya yetkisiz. Lütfen tekrar giriş yapın.")},
        {404, "",
         QStringLiteral("PocketBase sunucusunda 'odeme_verileri' koleksiyonu bulunamadı. Lütfen "
                        "PocketBase panelinden 'odeme_verileri' koleksiyonunu oluşturun.")},
        {500, R"({"data":{},"message":"Veritabanı kilitli.","status":500})",
         QStringLiteral("Bulut sunucu hatası (Kod: 500: Veritabanı kilitli.)")},
        {502, "<html>Bad Gateway</html>", QStringLiteral("Bulut sunucu hatası (Kod: 502)")},
        {429, R"({"message":null})", QStringLiteral("Bulut sunucu hatası (Kod: 429)")},
    };
    start();
    // A pending change that would be uploaded if the list succeeded; the checks after the loop
    // show it was neither sent nor cleared.
    settings.setString(SettingKeys::lastLocalMutationTime.key(),
                       QStringLiteral("2025-01-01T00:00:00.000Z"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        server.addFault({"GET", "/records", c.status, c.body, "application/json"});
        EXPECT_FALSE(syncNow());
        EXPECT_EQ(sync->status(), SyncStatus::error);
        EXPECT_EQ(sync->errorMessage(), c.message);
    }
    EXPECT_EQ(creates() + updates(), 0);
    EXPECT_TRUE(settings.contains(SettingKeys::lastLocalMutationTime.key()));

    // A real missing collection answers the same way.
    server.setCollectionPresent(false);
    EXPECT_FALSE(syncNow());
    EXPECT_EQ(sync->errorMessage(), cases[2].message);
}

TEST_F(SyncTest, ARedirectedSyncSendsTheTokenNowhereElseAndMergesNothing) {
    PocketBaseTestServer elsewhere;
    // The other server holds a record, so following the redirect would give something to merge.
    elsewhere.insertRecord(userId, {{"paymentItems", nlohmann::json::array()}});
    start();
    // With no record on the home server, GET redirects the list and POST redirects the first
    // create.
    for (const char* method : {"GET", "POST"}) {
        SCOPED_TRACE(method);
        server.addFault({method,
                         "/records",
                         307,
                         "",
                         "application/json",
                         0ms,
                         1,
                         {{"Location", elsewhere.url().toStdString() +
                                           "/api/collections/odeme_verileri/records"}}});
        EXPECT_FALSE(syncNow());
        ASSERT_TRUE(sync->errorMessage());
        EXPECT_TRUE(sync->errorMessage()->contains(QStringLiteral("yönlendirdi")))
            << sync->errorMessage()->toStdString();
    }
    // The other server received nothing at all, so the token never left the home server.
    EXPECT_TRUE(elsewhere.requests().empty());
    EXPECT_TRUE(documents.merged.empty());
}

TEST_F(SyncTest, WithoutASessionTheSyncStaysIdleAndSendsNothing) {
    start(false);
    EXPECT_FALSE(syncNow());
    EXPECT_EQ(sync->status(), SyncStatus::idle);
    EXPECT_EQ(sync->errorMessage(), kSessionMessage);
    EXPECT_TRUE(server.requests().empty());

    // A local change while logged out is remembered but sends nothing.
    sync->notifyLocalMutation();
    pump(400ms);
    EXPECT_TRUE(settings.contains(SettingKeys::lastLocalMutationTime.key()));
    EXPECT_TRUE(sync->hasPendingChange());
    EXPECT_TRUE(server.requests().empty());

    EXPECT_FALSE(QCoro::waitFor(sync->forcePushToCloud()));
    EXPECT_EQ(sync->errorMessage(), kSessionMessage);
}

TEST_F(SyncTest, RemoteDataGivenAsJsonTextIsMergedAndOtherKindsCountAsEmpty) {
    start();
    const std::string id = server.insertRecord(userId, Json::object());
    struct Case {
        const char* name;
        Json data;
        Json merged;
    };
    // A text field holding an object's JSON is parsed and merged. Text holding an array, broken
    // text, a number and null all merge as an empty object.
    const std::vector<Case> cases = {
        {"object text", Json(R"({"paymentItems":[],"marker":"metin"})"),
         Json{{"paymentItems", Json::array()}, {"marker", "metin"}}},
        {"array text", Json("[1,2]"), Json::object()},
        {"broken text", Json("{not json"), Json::object()},
        {"number", Json(42), Json::object()},
        {"null", Json(nullptr), Json::object()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setRecordField(id, "data", c.data);
        documents.merged.clear();
        EXPECT_TRUE(syncNow());
        ASSERT_EQ(documents.merged.size(), 1u);
        // Dumping and parsing compares plain JSON values, whatever type the fake stores.
        EXPECT_EQ(Json::parse(documents.merged.front().dump()), c.merged);
        // After every sync, the cloud data equals the exported local set.
        EXPECT_EQ((*server.recordOf(userId))["data"], Json::parse(documents.exported.dump()));
    }
}

TEST_F(SyncTest, WipeMarkDecidesBetweenLocalWipeAndMerge) {
    struct Case {
        const char* name;
        Json wipedAt;
        std::optional<QString> mutation;
        bool wipes;
    };
    // The mark wipes locally when it is later than the last local change, or when that change is
    // missing or unparsable. It does not wipe when the change is later or at the same instant
    // ("13:00+03:00" equals "10:00Z"), or when the mark is unparsable or null.
    const std::vector<Case> cases = {
        {"newer than the last change", "2025-03-05T10:00:00.000Z",
         QStringLiteral("2025-03-05T09:00:00.000Z"), true},
        {"no local change", "2025-03-05T10:00:00.000Z", std::nullopt, true},
        {"unparsable local change", "2025-03-05T10:00:00.000Z", QStringLiteral("dün"), true},
        {"older than the last change", "2025-03-05T10:00:00.000Z",
         QStringLiteral("2025-03-05T10:00:01.000Z"), false},
        {"same instant", "2025-03-05T13:00:00+03:00", QStringLiteral("2025-03-05T10:00:00.000Z"),
         false},
        {"unparsable mark", "geçen hafta", std::nullopt, false},
        {"null mark", nullptr, std::nullopt, false},
    };
    start();
    const std::string id = server.insertRecord(userId, Json::object());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setRecordField(id, "data",
                              Json{{"wipedAt", c.wipedAt}, {"paymentItems", Json::array()}});
        if (c.mutation)
            settings.setString(SettingKeys::lastLocalMutationTime.key(), *c.mutation);
        else
            settings.remove(SettingKeys::lastLocalMutationTime.key());
        documents.merged.clear();
        int reloads = 0;
        sync->setOnDataChanged([&] { ++reloads; });
        server.clearRequests();

        EXPECT_TRUE(syncNow());
        EXPECT_EQ(sync->status(), SyncStatus::success);
        EXPECT_FALSE(settings.contains(SettingKeys::lastLocalMutationTime.key()));
        // Either way the merge applies the mark plan by plan; only a local change made after
        // it is uploaded, and that upload no longer carries the mark.
        EXPECT_EQ(documents.merged.size(), 1u);
        // A wipe leaves no local change to upload; a merge uploads the local set once.
        EXPECT_EQ(updates(), c.wipes ? 0 : 1);
        EXPECT_EQ(reloads, 1);
    }

    // A wipe mark on a document the merge refuses removes nothing and fails the sync.
    documents.mergeAnswer = false;
    server.setRecordField(id, "data", Json{{"wipedAt", "2025-03-05T10:00:00.000Z"}});
    server.clearRequests();
    EXPECT_FALSE(syncNow());
    EXPECT_EQ(sync->status(), SyncStatus::error);
    EXPECT_EQ(updates(), 0);
    documents.mergeAnswer = true;

    // A mark that is not text fails the sync.
    server.setRecordField(id, "data", Json{{"wipedAt", 12345}});
    EXPECT_FALSE(syncNow());
    EXPECT_EQ(sync->status(), SyncStatus::error);
    EXPECT_TRUE(diagnostics.last().startsWith(QStringLiteral("Sync hatası: ")));
}

TEST_F(SyncTest, FailedMergeStillUploadsAndSuccessfulMergeReloads) {
    start();
    // The merge is refused here; the sync still uploads and counts as a success, but there is no
    // reload.
    const std::string id = server.insertRecord(userId, Json{{"app", "baska-urun"}});
    int reloads = 0;
    int successes = 0;
    sync->setOnDataChanged([&] { ++reloads; });
    sync->setSuccessListener([&] { ++successes; });

    documents.mergeAnswer = false;
    EXPECT_TRUE(syncNow());
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(updates(), 1);
    EXPECT_EQ(successes, 1);

    documents.mergeAnswer = true;
    // Once the merge accepts, the data-changed callback fires and success is counted again.
    server.setRecordField(id, "data", Json{{"app", "Kavrel"}});
    EXPECT_TRUE(syncNow());
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(successes, 2);
}

TEST_F(SyncTest, RefusedOrTimedOutUploadEndsInErrorAndKeepsTheLocalChange) {
    start();
    server.insertRecord(userId, Json::object());
    settings.setString(SettingKeys::lastLocalMutationTime.key(),
                       QStringLiteral("2025-01-01T00:00:00.000Z"));

    // Too big for the server's JSON field.
    server.setJsonMaxSize(64);
    documents.exported["notes"] = std::string(200, 'x');
    EXPECT_FALSE(syncNow());
    EXPECT_EQ(sync->status(), SyncStatus::error);
    ASSERT_TRUE(sync->errorMessage());
    EXPECT_TRUE(sync->errorMessage()->startsWith(QStringLiteral("Bulut güncellemesi başarısız: ")));
    EXPECT_TRUE(sync->errorMessage()->contains(
        QStringLiteral("The maximum allowed JSON size is 64 bytes.")));

    // Over the request size limit.
    server.setJsonMaxSize(5'000'000);
    server.setBodyLimit(100);
    EXPECT_FALSE(syncNow());
    EXPECT_TRUE(sync->errorMessage()->contains(QStringLiteral("Request entity too large.")));
    // Restores a large body limit so the later cases are not refused for size.
    server.setBodyLimit(100'000'000);

    // A slow server.
    config.writeTimeout = 300ms;
    start();
    server.addFault({"PATCH", "/records/", 0, "", "", 2s});
    EXPECT_FALSE(syncNow());
    EXPECT_EQ(sync->status(), SyncStatus::error);
    EXPECT_TRUE(sync->errorMessage()->contains(QStringLiteral("zaman aşımı")))
        << sync->errorMessage()->toStdString();
    EXPECT_TRUE(diagnostics.last().startsWith(QStringLiteral("Sync hatası: ")));
    EXPECT_TRUE(settings.contains(SettingKeys::lastLocalMutationTime.key()));

    // A refused first upload.
    server.setRecordField(server.records().front()["id"], "user_id", Json("başkası"));
    server.addFault({"POST", "/records", 400, R"({"message":"Failed to create record."})"});
    EXPECT_FALSE(syncNow());
    EXPECT_TRUE(
        sync->errorMessage()->startsWith(QStringLiteral("İlk bulut kaydı oluşturulamadı: ")));
}

TEST_F(SyncTest, LocalChangesSyncAtOnceAndOnceMoreAfterwards) {
    start();
    server.insertRecord(userId, Json::object());
    // The mark is stored at once. An immediate sync runs, then a follow-up that finds nothing new
    // and only lists.
    sync->notifyLocalMutation();
    EXPECT_TRUE(settings.contains(SettingKeys::lastLocalMutationTime.key()));
    pump(1500ms);
    EXPECT_EQ(lists(), 2);   // the immediate sync and its follow-up
    EXPECT_EQ(updates(), 1); // the follow-up found nothing changed
    EXPECT_FALSE(sync->hasPendingChange());

    // A change made while a sync runs leads to the follow-up alone.
    server.clearRequests();
    // Delays the list by 200 ms so the sync is still running at the 50 ms check. A change during
    // the run yields only the follow-up, giving 2 lists in all.
    server.addFault({"GET", "/records", 0, "", "", 200ms});
    sync->startSync();
    pump(50ms);
    ASSERT_EQ(sync->status(), SyncStatus::syncing);
    sync->notifyLocalMutation();
    pump(1500ms);
    EXPECT_EQ(lists(), 2);
}

TEST_F(SyncTest, AutoSyncOffStopsTimerChangeAndConnectivitySyncsButNotManualOnes) {
    // A 100 ms period lets the timer fire several times within the pumps below.
    config.periodicInterval = 100ms;
    start();
    server.insertRecord(userId, Json::object());
    // The switch is persisted in settings.
    sync->setAutoSyncEnabled(false);
    EXPECT_EQ(settings.getBool(SettingKeys::autoSyncEnabled.key()), false);

    sync->notifyLocalMutation();
    // With auto sync off, neither a network report nor a lost network starts a sync or shows
    // offline.
    connectivity.report({ConnectionKind::wifi});
    connectivity.report({ConnectionKind::none});
    pump(600ms);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_NE(sync->status(), SyncStatus::offline);

    EXPECT_TRUE(syncNow());
    EXPECT_EQ(lists(), 1);

    // Back on: the timer syncs by itself, a lost network shows offline.
    sync->setAutoSyncEnabled(true);
    server.clearRequests();
    // In 700 ms with a 100 ms period, at least two timer syncs run.
    pump(700ms);
    EXPECT_GE(lists(), 2);
    sync->shutdown();
    pump(200ms);
    connectivity.report({ConnectionKind::none});
    // After shutdown, connectivity reports no longer reach the service.
    EXPECT_NE(sync->status(), SyncStatus::offline); // unsubscribed at shutdown
}

TEST_F(SyncTest, ConnectivityReportsStartSyncsOrShowOffline) {
    start();
    server.insertRecord(userId, Json::object());
    // A report of no connection sets offline at once, with no pumping needed.
    connectivity.report({ConnectionKind::none});
    EXPECT_EQ(sync->status(), SyncStatus::offline);
    // A report listing ethernet among its kinds counts as connected and starts a sync.
    connectivity.report({ConnectionKind::none, ConnectionKind::ethernet});
    pump(500ms);
    EXPECT_EQ(lists(), 1);
    EXPECT_EQ(sync->status(), SyncStatus::success);
}

TEST_F(SyncTest, ForcePushOverwritesTheCloudCopyWithoutReadingIt) {
    start();
    server.insertRecord(userId, Json{{"marker", "bulut"}});
    documents.exported["marker"] = "yerel";
    EXPECT_TRUE(QCoro::waitFor(sync->forcePushToCloud()));
    EXPECT_EQ(sync->status(), SyncStatus::success);
    EXPECT_TRUE(documents.merged.empty());
    EXPECT_EQ((*server.recordOf(userId))["data"]["marker"], "yerel");
    // The force push lists without a sort, needs one record, and overwrites it without merging.
    const auto list = server.requests()[1];
    EXPECT_EQ(list.param("sort"), "");
    EXPECT_EQ(list.param("perPage"), "1");

    // A 404 on that list fails the push with the missing-collection message.
    server.addFault({"GET", "/records", 404, ""});
    EXPECT_FALSE(QCoro::waitFor(sync->forcePushToCloud()));
    EXPECT_EQ(sync->status(), SyncStatus::error);
    EXPECT_TRUE(sync->errorMessage()->contains(QStringLiteral("'odeme_verileri'")));
}

TEST_F(SyncTest, WipeClearsBothSidesAndLeavesAMarkForOtherDevices) {
    ScopedClock clock(DateTime::local(2025, 3, 5, 14, 30, 0));
    start();
    server.insertRecord(userId, Json{{"marker", "bulut"}});
    database->insertPaymentItem(makeItem(QStringLiteral("p1"), 2, QDate(2025, 4, 1)), false);
    // An earlier deletion record, which the wipe must keep.
    documents.deleted = {{QStringLiteral("x"), QStringLiteral("2025-01-01T00:00:00.000Z")}};
    settings.setString(SettingKeys::lastLocalMutationTime.key(),
                       QStringLiteral("2025-03-05T11:00:00.000Z"));

    EXPECT_TRUE(QCoro::waitFor(sync->wipeAllDataLocallyAndOnCloud()));
    EXPECT_EQ(sync->status(), SyncStatus::success);
    EXPECT_TRUE(database->getAllPaymentItems(true).isEmpty());
    // Every wiped plan is recorded as deleted at the wipe time, next to the earlier records.
    const QMap<QString, QString> deleted{{"p1", "2025-03-05T11:30:00.000Z"},
                                         {"x", "2025-01-01T00:00:00.000Z"}};
    EXPECT_EQ(documents.deleted, deleted);
    EXPECT_FALSE(settings.contains(SettingKeys::lastLocalMutationTime.key()));
    // The wipe lists up to 50 records and sends one DELETE. The single record left holds only the
    // wipe mark for other devices.
    EXPECT_EQ(server.countRequests("DELETE", "/records/"), 1);
    EXPECT_EQ(server.requests()[1].param("perPage"), "50");
    const auto records = server.records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front()["data"]["wipedAt"], "2025-03-05T11:30:00.000Z");
    EXPECT_FALSE(records.front()["data"].contains("marker"));
}

TEST_F(SyncTest, StatusChangesAreObservable) {
    start();
    QList<SyncStatus> seen;
    QObject::connect(sync.get(), &SyncService::changed, [&] { seen.append(sync->status()); });
    EXPECT_TRUE(syncNow());
    // One sync emits changed twice: syncing, then success.
    EXPECT_EQ(seen, (QList<SyncStatus>{SyncStatus::syncing, SyncStatus::success}));
}

} // namespace
