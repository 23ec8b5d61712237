// The real kavrelctl and the program's services working on the same data: deletions and changes
// made with kavrelctl travel through the cloud like the window's, and an open window sees them.
// Runs in the keyring session (tests/keyring): each kavrelctl run finds the login of the
// previous one in the credential store.

#include "data/database/external_change_watcher.h"
#include "data/repositories/payment_repository.h"
#include "services/app_services.h"
#include "support/kavrelctl_run.h"
#include "support/pocketbase_test_server.h"
#include "support/record_builders.h"
#include "support/test_services.h"
#include "support/waits.h"

#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

// kavrelctl over one data folder, talking to the test server.
CliRun kavrelctl(const QString& dataDir, const QString& cloudUrl, const QStringList& args,
                 const QByteArray& input = {}) {
    // The session bus of scripts/with-keyring.sh: kavrelctl keeps its session between runs
    // only in the credential store.
    return runKavrelctl(args,
                        {{QStringLiteral("KAVREL_DATA_DIR"), dataDir},
                         {QStringLiteral("KAVREL_CLOUD_URL"), cloudUrl}},
                        input);
}

// One device: its own data folder, driven only through kavrelctl.
class CliDevice {
public:
    explicit CliDevice(const PocketBaseTestServer& server)
        : m_url(server.url()) {}

    CliRun run(const QStringList& args, const QByteArray& input = {}) const {
        return kavrelctl(m_dir.path(), m_url, args, input);
    }
    bool login() const {
        return run({QStringLiteral("login"), QStringLiteral("ayse@example.com")}, "parola-123\n")
                   .exitCode == 0;
    }
    bool sync() const {
        const CliRun result = run({QStringLiteral("sync")});
        EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
        return result.exitCode == 0;
    }
    QString add(const QString& title) const {
        const CliRun result = run({"add", "--title", title, "--category", "cat_arac", "--period",
                                   "oneTime", "--start", "2025-04-30", "--total", "100"});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        return result.out.trimmed();
    }
    QStringList planIds() const {
        QStringList ids;
        const CliRun result = run({QStringLiteral("list"), QStringLiteral("--json")});
        for (const auto& item : nlohmann::json::parse(result.out.toStdString()))
            ids.append(QString::fromStdString(item["id"].get<std::string>()));
        ids.sort();
        return ids;
    }

private:
    QTemporaryDir m_dir;
    QString m_url;
};

class SharedDataTest : public ::testing::Test {
protected:
    SharedDataTest() { server.addUser("ayse@example.com", "parola-123", "Ayşe"); }
    PocketBaseTestServer server;
};

TEST_F(SharedDataTest, DeletedWithKavrelctlStaysDeletedOnBothDevicesAfterSync) {
    const CliDevice a(server);
    const CliDevice b(server);
    ASSERT_TRUE(a.login());
    ASSERT_TRUE(b.login());
    const QString kept = a.add(QStringLiteral("Kira"));
    const QString deleted = a.add(QStringLiteral("Sigorta"));
    ASSERT_TRUE(a.sync());
    ASSERT_TRUE(b.sync());
    ASSERT_EQ(b.planIds().size(), 2);

    ASSERT_EQ(a.run({QStringLiteral("delete"), deleted}).exitCode, 0);
    ASSERT_TRUE(a.sync());
    ASSERT_TRUE(b.sync());
    ASSERT_TRUE(a.sync()); // the cloud copy B uploaded must not bring it back either
    EXPECT_EQ(a.planIds(), QStringList{kept});
    EXPECT_EQ(b.planIds(), QStringList{kept});
}

TEST_F(SharedDataTest, PlanAddedWithKavrelctlAfterAWipeElsewhereSurvivesTheNextSync) {
    const CliDevice a(server);
    const CliDevice b(server);
    ASSERT_TRUE(a.login());
    ASSERT_TRUE(b.login());
    a.add(QStringLiteral("Eski plan"));
    ASSERT_TRUE(a.sync());
    ASSERT_TRUE(b.sync());

    ASSERT_EQ(a.run({QStringLiteral("wipe"), QStringLiteral("--yes")}).exitCode, 0);
    const QString added = b.add(QStringLiteral("Yeni plan"));
    ASSERT_TRUE(b.sync());
    EXPECT_TRUE(b.planIds().contains(added));
    ASSERT_TRUE(a.sync());
    EXPECT_TRUE(a.planIds().contains(added));
}

TEST_F(SharedDataTest, AnOpenWindowSeesAPaymentMadeWithKavrelctl) {
    TestServices window;
    PaymentRepository& repository = window->repository();
    repository.addPaymentItem(makeItem(QStringLiteral("kredi"), 3, QDate(2025, 4, 1)));
    window->watchExternalChanges();
    int redraws = 0;
    QObject::connect(&repository, &PaymentRepository::changed, [&] { ++redraws; });

    const CliRun paid =
        kavrelctl(window.dir(), server.url(), {QStringLiteral("pay"), QStringLiteral("kredi-i1")});
    ASSERT_EQ(paid.exitCode, 0) << paid.err.toStdString();
    const auto isPaid = [&] {
        const auto item = repository.findItem(QStringLiteral("kredi"));
        return item && item->installments[0].isPaid;
    };
    ASSERT_TRUE(waits::until(isPaid));
    EXPECT_GE(redraws, 1);

    // Its own writes do not make it reload again.
    repository.toggleInstallmentPaid(QStringLiteral("kredi-i2"), true);
    const int afterOwnWrite = redraws;
    ASSERT_TRUE(waits::timersDueWithin(2 * ExternalChangeWatcher::kInterval));
    EXPECT_EQ(redraws, afterOwnWrite);
}

} // namespace
