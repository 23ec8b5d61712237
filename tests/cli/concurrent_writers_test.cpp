// Two processes write one data folder at once: the later writer waits for the earlier one's
// transaction instead of failing with "database is locked".

#include "core/utils/settings_store.h"
#include "data/database/sqlite_helper.h"
#include "services/backup_service.h"
#include "support/kavrelctl_run.h"
#include "support/record_builders.h"

#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class ConcurrentWriters : public ::testing::Test {
protected:
    std::unique_ptr<QProcess> start(const QStringList& args) {
        auto process = std::make_unique<QProcess>();
        process->start(kavrelctlPath(),
                       QStringList{QStringLiteral("--data-dir"), dir.path()} + args);
        EXPECT_TRUE(process->waitForStarted());
        return process;
    }

    // Waits for the end; the exit code, with stderr in the failure message.
    static int finish(QProcess& process) {
        EXPECT_TRUE(process.waitForFinished(90'000));
        const QByteArray err = process.readAllStandardError();
        EXPECT_FALSE(err.contains("locked")) << err.toStdString();
        return process.exitCode();
    }

    QStringList addArgs(int n) const {
        return {QStringLiteral("add"),
                QStringLiteral("--title"),
                QStringLiteral("Yerel %1").arg(n),
                QStringLiteral("--category"),
                QStringLiteral("cat_arac"),
                QStringLiteral("--period"),
                QStringLiteral("monthly"),
                QStringLiteral("--start"),
                QStringLiteral("2025-01-15"),
                QStringLiteral("--total"),
                QStringLiteral("1200"),
                QStringLiteral("--count"),
                QStringLiteral("12")};
    }

    QTemporaryDir dir;
};

TEST_F(ConcurrentWriters, AWriterOutwaitsAnotherProcessesLongTransaction) {
    auto seed = start({QStringLiteral("seed")});
    ASSERT_EQ(finish(*seed), 0);

    // Another process in the middle of a long merge, holding the write lock past the few
    // seconds a writer used to wait.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dir.filePath(QStringLiteral("kavrel.db")).toUtf8().constData(), &other),
              SQLITE_OK);
    sqlite3_stmt* mode = nullptr;
    sqlite3_prepare_v2(other, "PRAGMA journal_mode", -1, &mode, nullptr);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
    sqlite3_finalize(mode);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE payment_items SET title = title",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    auto writer = start(addArgs(1));
    // A reader is never held up by the open write transaction.
    auto reader = start({QStringLiteral("list"), QStringLiteral("--json")});
    EXPECT_TRUE(reader->waitForFinished(20'000));
    EXPECT_EQ(reader->exitCode(), 0);
    EXPECT_FALSE(writer->waitForFinished(6'000)) << writer->readAllStandardError().toStdString();

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(finish(*writer), 0);
}

TEST_F(ConcurrentWriters, TwoKavrelctlWritersDuringALargeMerge) {
    // A remote document of a large data set.
    const QString document = dir.filePath(QStringLiteral("remote.json"));
    {
        QTemporaryDir source;
        SqliteHelper store(source.filePath(QStringLiteral("kavrel.db")));
        store.runInTransaction([&] {
            for (int i = 0; i < 400; ++i)
                store.insertPaymentItem(
                    makeItem(QStringLiteral("uzak-%1").arg(i), 12, QDate(2025, 1, 10)));
        });
        MemorySettingsStore settings;
        BackupService(store, settings).writeJsonBackup(document);
    }

    auto merge = start({QStringLiteral("merge"), document});
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int i = 0; i < 4; ++i)
        writers.push_back(start(addArgs(i)));
    EXPECT_EQ(finish(*merge), 0);
    for (auto& writer : writers)
        EXPECT_EQ(finish(*writer), 0);

    auto list = start({QStringLiteral("list"), QStringLiteral("--json")});
    ASSERT_EQ(finish(*list), 0);
    const QByteArray listed = list->readAllStandardOutput();
    EXPECT_EQ(listed.count("\"title\": \"Yerel "), 4);
    EXPECT_EQ(listed.count("\"title\": \"Plan uzak-"), 400);
}

} // namespace
