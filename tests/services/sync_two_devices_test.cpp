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
        QCoro::waitFor(sync.initialize());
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
    PaymentItem plan(const QString& id) {
        return services->store().getPaymentItem(id).value_or(PaymentItem());
    }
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

// A wipe on A wins over every plan that nobody changed after it, on both devices, however B
// (which never saw the wipe) changes something before it syncs.
TEST(SyncTwoDevicesTest, AWipeWinsOverEveryPlanNotChangedSinceOnBothDevices) {
    PocketBaseTestServer server;
    server.addUser("ayse@example.com", "parola-123", "Ayşe");
    ScopedClock clock(DateTime::local(2025, 3, 5, 9, 0, 0));
    Device a(server.url());
    Device b(server.url());
    ASSERT_TRUE(a.login());
    ASSERT_TRUE(b.login());
    for (int i = 1; i <= 20; ++i)
        a.addPlan(QStringLiteral("plan-%1").arg(i, 2, 10, QChar(u'0')));
    ASSERT_TRUE(a.syncNow());
    ASSERT_TRUE(b.syncNow());
    ASSERT_EQ(b.planIds().size(), 20);

    clock.advanceSecs(60);
    ASSERT_TRUE(QCoro::waitFor(a.sync.wipeAllDataLocallyAndOnCloud()));
    clock.advanceSecs(60);
    PaymentItem changed = b.plan(QStringLiteral("plan-07"));
    changed.title = QStringLiteral("Silmeden sonra değişti");
    b.services->repository().updatePaymentItem(changed);
    b.addPlan(QStringLiteral("added-after"));

    const QStringList expected{QStringLiteral("added-after"), QStringLiteral("plan-07")};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(b.syncNow());
        EXPECT_EQ(b.planIds(), expected);
        ASSERT_TRUE(a.syncNow());
        EXPECT_EQ(a.planIds(), expected);
    }
    EXPECT_EQ(a.plan(QStringLiteral("plan-07")).title, changed.title);
    EXPECT_EQ(server.records().front()["data"]["paymentItems"].size(), 2u);
}

// A plan lowered from 17 to 3 instalments on A while B paid instalment 10 without syncing:
// both end with the 3 instalments and the payment.
TEST(SyncTwoDevicesTest, ALoweredInstalmentCountReachesBothDevicesAndKeepsPayments) {
    PocketBaseTestServer server;
    server.addUser("ayse@example.com", "parola-123", "Ayşe");
    ScopedClock clock(DateTime::local(2025, 3, 5, 9, 0, 0));
    Device a(server.url());
    Device b(server.url());
    ASSERT_TRUE(a.login());
    ASSERT_TRUE(b.login());
    const PaymentItem original = makeItem(QStringLiteral("kredi"), 17, QDate(2025, 4, 1));
    a.services->repository().addPaymentItem(original);
    ASSERT_TRUE(a.syncNow());
    ASSERT_TRUE(b.syncNow());
    ASSERT_EQ(b.plan(QStringLiteral("kredi")).installments.size(), 17);

    clock.advanceSecs(60);
    b.services->repository().toggleInstallmentPaid(QStringLiteral("kredi-i10"), true);
    clock.advanceSecs(60);
    PaymentItem lowered = makeItem(QStringLiteral("kredi"), 3, QDate(2025, 4, 1));
    lowered.createdAt = original.createdAt;
    a.services->repository().updatePaymentItem(lowered);

    ASSERT_TRUE(a.syncNow());
    ASSERT_TRUE(b.syncNow());
    ASSERT_TRUE(a.syncNow());
    for (Device* device : {&a, &b}) {
        const PaymentItem plan = device->plan(QStringLiteral("kredi"));
        EXPECT_EQ(plan.installmentCount, 3);
        QList<int> numbers;
        for (const Installment& installment : plan.installments)
            numbers.append(installment.installmentNumber);
        EXPECT_EQ(numbers, (QList<int>{1, 2, 3, 10}));
        EXPECT_TRUE(plan.installments.last().isPaid);
    }
}

// 520 plans deleted on A while B was offline (and changed something of its own): none of
// them comes back on either device.
TEST(SyncTwoDevicesTest, ManyDeletionsWhileTheOtherDeviceWasOfflineStayDeleted) {
    PocketBaseTestServer server;
    server.addUser("ayse@example.com", "parola-123", "Ayşe");
    ScopedClock clock(DateTime::local(2025, 3, 5, 9, 0, 0));
    Device a(server.url());
    Device b(server.url());
    ASSERT_TRUE(a.login());
    ASSERT_TRUE(b.login());
    QStringList kept;
    a.services->store().runInTransaction([&] {
        for (int i = 0; i < 530; ++i) {
            const QString id = QStringLiteral("plan-%1").arg(i, 3, 10, QChar(u'0'));
            a.services->store().insertPaymentItem(makeItem(id, 1, QDate(2025, 4, 1)));
            if (i >= 520)
                kept.append(id);
        }
    });
    ASSERT_TRUE(a.syncNow());
    ASSERT_TRUE(b.syncNow());
    ASSERT_EQ(b.planIds().size(), 530);

    for (int i = 0; i < 520; ++i) {
        clock.advanceSecs(1);
        a.deletePlan(QStringLiteral("plan-%1").arg(i, 3, 10, QChar(u'0')));
    }
    ASSERT_TRUE(a.syncNow());
    clock.advanceSecs(60);
    b.addPlan(QStringLiteral("b-offline"));
    kept.append(QStringLiteral("b-offline"));
    kept.sort();

    ASSERT_TRUE(b.syncNow());
    EXPECT_EQ(b.planIds(), kept);
    ASSERT_TRUE(a.syncNow());
    EXPECT_EQ(a.planIds(), kept);
    EXPECT_EQ(server.records().front()["data"]["deletedPaymentItemIds"].size(), 520u);
}

} // namespace
