#include "data/database/external_change_watcher.h"
#include "data/database/sqlite_helper.h"
#include "support/record_builders.h"
#include "support/temp_database.h"
#include "support/waits.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(ExternalChangeWatcher, SeesOtherConnectionsOnlyAndWithinItsInterval) {
    TempDatabase db;
    db->getCategories(); // creates the file
    constexpr auto interval = 50ms;
    ExternalChangeWatcher watcher(db.helper(), interval);
    watcher.start();
    QSignalSpy changes(&watcher, &ExternalChangeWatcher::changed);

    // The program's own writes never report: no reload loop.
    db->insertPaymentItem(makeItem(QStringLiteral("own"), 1, QDate(2025, 4, 1)));
    db->updateInstallmentPaidStatus(QStringLiteral("own-i1"), true);
    ASSERT_TRUE(waits::timersDueWithin(2 * interval));
    EXPECT_EQ(changes.count(), 0);

    // A commit of another connection is reported once.
    SqliteHelper other(db.path());
    other.insertPaymentItem(makeItem(QStringLiteral("other"), 1, QDate(2025, 4, 1)));
    ASSERT_TRUE(waits::until([&] { return changes.count() > 0; }));
    ASSERT_TRUE(waits::timersDueWithin(2 * interval));
    EXPECT_EQ(changes.count(), 1);

    watcher.stop();
    other.deletePaymentItem(QStringLiteral("other"));
    ASSERT_TRUE(waits::timersDueWithin(2 * interval));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(watcher.check()); // the change is still there for the next look
}
