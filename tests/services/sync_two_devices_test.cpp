// Two devices with their own data folders syncing through one server.

#include "data/repositories/payment_repository.h"
#include "services/sync_service.h"
#include "services/tessar_cloud_auth_service.h"
#include "support/clock_fixture.h"
#include "support/cloud_doubles.h"
#include "support/pocketbase_test_server.h"
#include "support/record_builders.h"
#include "support/test_services.h"

#include <QCoroTask>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

SyncConfig cloudAt(const QString& url) {
    SyncConfig config;
    config.serverUrl = url;
    return config;
}

PlatformServices withMemoryCredentials() {
    PlatformServices platform = Platform::unavailable();
    platform.credentials = std::make_unique<MemoryCredentialStore>();
    return platform;
}

// One device: the program's services over its own data folder.
struct Device {
    explicit Device(const QString& url)
        : services(cloudAt(url), withMemoryCredentials())
        , auth(services->cloudAuth())
        , sync(services->sync()) {
        sync.initialize();
        sync.setAutoSyncEnabled(false); // the test decides when each device syncs
    }

    bool login() {
        return !QCoro::waitFor(
            auth.login(QStringLiteral("ayse@example.com"), QStringLiteral("parola-123")));
    }
    bool syncNow() { return QCoro::waitFor(sync.syncData()); }
    void addPlan(const QString& id) {
        services->repository().addPaymentItem(makeItem(id, 3, QDate(2025, 4, 1)));
    }
    void deletePlan(const QString& id) { services->repository().deletePaymentItem(id); }
    QStringList planIds() {
        QStringList ids;
        for (const PaymentItem& item : services->store().getAllPaymentItems(true))
            ids.append(item.id);
        ids.sort();
        return ids;
    }

    TestServices services;
    TessarCloudAuthService& auth;
    SyncService& sync;
};

TEST(SyncTwoDevicesTest, AddsDeletionsAndWipesTravelBetweenDevices) {
    PocketBaseTestServer server;
    server.addUser("ayse@example.com", "parola-123", "Ayşe");
    ScopedClock clock(DateTime::local(2025, 3, 5, 9, 0, 0));
    Device a(server.url());
    Device b(server.url());
    ASSERT_TRUE(a.login());
    ASSERT_TRUE(b.login());

    // A plan added on A appears on B after B syncs.
    a.addPlan(QStringLiteral("plan-a"));
    ASSERT_TRUE(a.syncNow());
    clock.advanceSecs(60);
    b.addPlan(QStringLiteral("plan-b"));
    ASSERT_TRUE(b.syncNow());
    EXPECT_EQ(b.planIds(), (QStringList{QStringLiteral("plan-a"), QStringLiteral("plan-b")}));
    ASSERT_TRUE(a.syncNow());
    EXPECT_EQ(a.planIds(), b.planIds());
    ASSERT_EQ(server.records().size(), 1u);

    // A plan deleted on B disappears on A.
    clock.advanceSecs(60);
    b.deletePlan(QStringLiteral("plan-a"));
    ASSERT_TRUE(b.syncNow());
    ASSERT_TRUE(a.syncNow());
    EXPECT_EQ(a.planIds(), QStringList{QStringLiteral("plan-b")});

    // A wipe on A empties B on its next sync, and keeps doing so until B changes something.
    clock.advanceSecs(60);
    ASSERT_TRUE(QCoro::waitFor(a.sync.wipeAllDataLocallyAndOnCloud()));
    EXPECT_TRUE(a.planIds().isEmpty());
    ASSERT_TRUE(b.syncNow());
    EXPECT_TRUE(b.planIds().isEmpty());
    EXPECT_EQ(b.sync.status(), SyncStatus::success);

    // A change made after the wipe wins: it is merged and uploaded, and A receives it.
    clock.advanceSecs(60);
    b.addPlan(QStringLiteral("plan-c"));
    ASSERT_TRUE(b.syncNow());
    EXPECT_FALSE(server.records().front()["data"].contains("wipedAt"));
    ASSERT_TRUE(a.syncNow());
    EXPECT_EQ(a.planIds(), QStringList{QStringLiteral("plan-c")});
}

} // namespace
