#include "data/database/database_move.h"
#include "data/database/sqlite.h"
#include "data/database/sqlite_helper.h"
#include "support/record_builders.h"
#include "support/temp_database.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// POSIX drops a process's locks when any descriptor of the file closes; Windows locks belong to
// their handle, and the Windows build has no sqlite3 shell to be the other process.
#ifndef Q_OS_WIN
// Another process (the sqlite3 shell) opens the database, counts its plans and closes it.
int plansSeenByAnotherProcess(const QString& path) {
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"),
                {path, QStringLiteral("SELECT count(*) FROM payment_items")});
    if (!shell.waitForFinished(30'000) || shell.exitCode() != 0)
        return -1;
    return shell.readAllStandardOutput().trimmed().toInt();
}

// What a file dialog's content sniffing does: opening and closing the files outside SQLite,
// which on POSIX drops every lock this process holds on them.
void touchOutsideSqlite(const QString& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        QFile file(path + QLatin1String(suffix));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
        file.close();
    }
}

#endif

int plansIn(SqliteHelper& helper) {
    sqlite::Statement& s = helper.database().prepare("SELECT count(*) FROM payment_items");
    const int n = s.step() ? int(s.integer(0)) : -1;
    s.reset();
    return n;
}

} // namespace

#ifndef Q_OS_WIN
TEST(DatabaseFiles, writesReachOtherProcessesAfterTheLocksWereDropped) {
    TempDatabase db;
    db->insertPaymentItem(makeItem(QStringLiteral("first"), 2, QDate(2026, 1, 5)));
    touchOutsideSqlite(db.path());
    // Believing it is the last user, the other process checkpoints and deletes the WAL.
    ASSERT_EQ(plansSeenByAnotherProcess(db.path()), 1);

    db->insertPaymentItem(makeItem(QStringLiteral("second"), 2, QDate(2026, 1, 5)));
    EXPECT_EQ(plansSeenByAnotherProcess(db.path()), 2);
    // And the other process's own writes reach this one.
    QProcess::execute(QStringLiteral("sqlite3"),
                      {db.path(), QStringLiteral("DELETE FROM payment_items WHERE id = 'first'")});
    EXPECT_EQ(plansIn(db.helper()), 1);
}

TEST(DatabaseFiles, reopensOnceAndMovesTheDataVersionSoWatchersReload) {
    TempDatabase db;
    db->insertPaymentItem(makeItem(QStringLiteral("first"), 1, QDate(2026, 1, 5)));
    const qint64 before = db->dataVersion();
    EXPECT_FALSE(db->reopenIfReplaced());
    EXPECT_EQ(db->dataVersion(), before);
    touchOutsideSqlite(db.path());
    ASSERT_EQ(plansSeenByAnotherProcess(db.path()), 1);
    EXPECT_TRUE(db->reopenIfReplaced());
    EXPECT_FALSE(db->reopenIfReplaced()) << "the new connection's files are the live ones";
    EXPECT_NE(db->dataVersion(), before);
}

#endif

TEST(DatabaseMove, movesTheDatabaseWithWhatItsWalHolds) {
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral("Documents/kavrel.db"));
    const QString to = dir.filePath(QStringLiteral("data/kavrel/kavrel.db"));
    {
        SqliteHelper old(from);
        old.insertPaymentItem(makeItem(QStringLiteral("a"), 3, QDate(2026, 1, 5)));
        old.insertPaymentItem(makeItem(QStringLiteral("b"), 3, QDate(2026, 1, 5)));
        // Closed by the next step while its WAL still holds the plans: moved with them.
        ASSERT_TRUE(QFileInfo::exists(from + QStringLiteral("-wal")));
        old.database().exec("PRAGMA wal_autocheckpoint = 0");
    }
    EXPECT_EQ(database_move::moveDatabase(from, to), database_move::Outcome::moved);
    for (const char* suffix : {"", "-wal", "-shm"})
        EXPECT_FALSE(QFileInfo::exists(from + QLatin1String(suffix))) << suffix;
#ifndef Q_OS_WIN // no owner, group and others there
    EXPECT_EQ(QFileInfo(to).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
#endif
    SqliteHelper moved(to);
    EXPECT_EQ(plansIn(moved), 2);
    EXPECT_EQ(moved.getPaymentItem(QStringLiteral("a"))->installments.size(), 3);
    // Once moved, nothing more to do.
    EXPECT_EQ(database_move::moveDatabase(from, to), database_move::Outcome::nothingToMove);
}

TEST(DatabaseMove, leavesADatabaseInUseWhereItIs) {
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral("kavrel.db"));
    const QString to = dir.filePath(QStringLiteral("new/kavrel.db"));
    SqliteHelper open(from);
    open.insertPaymentItem(makeItem(QStringLiteral("a"), 1, QDate(2026, 1, 5)));
    EXPECT_EQ(database_move::moveDatabase(from, to), database_move::Outcome::inUse);
    EXPECT_FALSE(QFileInfo::exists(to));
    open.insertPaymentItem(makeItem(QStringLiteral("b"), 1, QDate(2026, 1, 5)));
    EXPECT_EQ(plansIn(open), 2);
}
