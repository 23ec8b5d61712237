// The program's files are open to their owner only, whatever the umask.

#include "core/utils/settings_store.h"
#include "data/database/sqlite_helper.h"
#include "services/backup_service.h"
#include "support/record_builders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// The permission bits as `ls -l` shows them in octal.
int modeOf(const QString& path) {
    // Masking with 0777 drops the file type and the setuid, setgid and sticky bits; a path that
    // cannot be stat'ed gives -1, so a missing file fails every comparison.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 0777);
}

class PrivateFiles : public ::testing::Test {
protected:
    // Umask 022 alone would give 0644 files and 0755 folders, so each 0600 or 0700 seen below is
    // set by the code; the umask is process-wide and is put back afterwards.
    void SetUp() override { m_umask = ::umask(022); }
    void TearDown() override { ::umask(m_umask); }

    // Names may contain slashes for nested folders under the temporary root.
    QString path(const char* name) const { return root.filePath(QString::fromLatin1(name)); }

    QTemporaryDir root;

private:
    mode_t m_umask = 022;
};

TEST_F(PrivateFiles, DataFolderDatabaseJournalAndSettings) {
    // Neither folder exists yet; opening the store creates the data folder, which must come out
    // 0700.
    const QString dataDir = path("yeni/veri");
    const QString database = dataDir + QStringLiteral("/kavrel.db");
    SqliteHelper store(database);
    store.insertPaymentItem(makeItem(QStringLiteral("a"), 3, QDate(2025, 1, 10)));

    EXPECT_EQ(modeOf(dataDir), 0700);
    EXPECT_EQ(modeOf(database), 0600);
    // The write-ahead log and its index exist while the connection is open.
    ASSERT_TRUE(QFile::exists(database + QStringLiteral("-wal")));
    EXPECT_EQ(modeOf(database + QStringLiteral("-wal")), 0600);
    EXPECT_EQ(modeOf(database + QStringLiteral("-shm")), 0600);

    // Settings written through the file store get the same 0600.
    QSettingsStore settings(dataDir + QStringLiteral("/kavrel-settings.ini"));
    settings.setString(QStringLiteral("tessar_pb_email"), QStringLiteral("a@example.com"));
    EXPECT_EQ(modeOf(dataDir + QStringLiteral("/kavrel-settings.ini")), 0600);
}

TEST_F(PrivateFiles, FilesLeftOpenByEarlierVersionsAreNarrowed) {
    const QString database = path("kavrel.db");
    const QString ini = path("kavrel-settings.ini");
    for (const QString& file : {database, ini}) {
        QFile created(file);
        ASSERT_TRUE(created.open(QIODevice::WriteOnly));
        created.close();
        // As a precondition, these files start readable by everyone, as the umask allows.
        ASSERT_EQ(modeOf(file), 0644);
    }
    SqliteHelper store(database);
    // Opening and writing narrows files that already exist, not only new ones.
    store.insertPaymentItem(makeItem(QStringLiteral("a"), 1, QDate(2025, 1, 10)));
    QSettingsStore settings(ini);
    settings.setBool(QStringLiteral("auto_sync_enabled"), true);
    EXPECT_EQ(modeOf(database), 0600);
    EXPECT_EQ(modeOf(ini), 0600);
    // An existing folder (the user's Documents) keeps its permissions.
    EXPECT_EQ(modeOf(root.path()), 0700); // QTemporaryDir's own
}

TEST_F(PrivateFiles, BackupsAndReports) {
    SqliteHelper store(path("kavrel.db"));
    store.insertPaymentItem(makeItem(QStringLiteral("a"), 2, QDate(2025, 1, 10)));
    MemorySettingsStore settings;
    BackupService backup(store, settings);

    const QString replaced = path("rapor.csv");
    QFile earlier(replaced);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.close();
    // The report is written over a file that already has mode 0644.
    ASSERT_EQ(modeOf(replaced), 0644);

    backup.writeJsonBackup(path("yedek.json"));
    backup.writeCsvReport(2025, replaced);
    backup.writeExcelReport(2025, path("rapor.xlsx"));
    // The JSON backup, the CSV and the workbook all end owner-only, the replaced CSV included.
    for (const char* name : {"yedek.json", "rapor.csv", "rapor.xlsx"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(modeOf(path(name)), 0600);
    }
}

} // namespace
