#include "data/database/external_change_watcher.h"
#include "data/database/sqlite_helper.h"
#include "support/record_builders.h"
#include "support/temp_database.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(ExternalChangeWatcher, SeesOtherConnectionsOnlyAndWithinItsInterval) {
    TempDatabase db;
    db->getCategories(); // creates the file
    ExternalChangeWatcher watcher(db.helper(), 50ms);
    watcher.start();
    QSignalSpy changes(&watcher, &ExternalChangeWatcher::changed);

    // The program's own writes never report: no reload loop.
    db->insertPaymentItem(makeItem(QStringLiteral("own"), 1, QDate(2025, 4, 1)));
    db->updateInstallmentPaidStatus(QStringLiteral("own-i1"), true);
    QTest::qWait(200);
    EXPECT_EQ(changes.count(), 0);

    // A commit of another connection is reported once.
    SqliteHelper other(db.path());
    other.insertPaymentItem(makeItem(QStringLiteral("other"), 1, QDate(2025, 4, 1)));
    EXPECT_TRUE(changes.wait(1000));
    QTest::qWait(200);
    EXPECT_EQ(changes.count(), 1);

    watcher.stop();
    other.deletePaymentItem(QStringLiteral("other"));
    QTest::qWait(200);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(watcher.check()); // the change is still there for the next look
}
