/*
 * Runs a private dbus-daemon for each test and checks how LinuxFileManager reveals a file. When
 * something owns org.freedesktop.FileManager1, the file's URI goes to its ShowItems method;
 * otherwise the injected FolderOpener is handed the file's folder. FakeFileManager1 records the
 * URIs it receives, and m_opener records folders instead of opening them. Replies arrive
 * asynchronously, so tests poll with waits::until and then show a marker file from a folder of its
 * own; seeing only that folder proves the earlier call had ended without opening anything.
 */
#include "platform/linux/file_manager_linux.h"
#include "support/waits.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Stands in for the desktop's file manager on a private bus.
class FakeFileManager1 : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    // Every URI passed to ShowItems, in arrival order.
    QStringList shown;
public Q_SLOTS:
    // Exported because the slot is Q_SCRIPTABLE and registration uses ExportScriptableSlots; the
    // second argument is ignored.
    Q_SCRIPTABLE void ShowItems(const QStringList& uris, const QString&) { shown += uris; }
};

class FileManagerOnBus : public ::testing::Test {
protected:
    void SetUp() override {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        // --nofork keeps the daemon a child process that TearDown can kill, and --print-address
        // makes its first stdout line the bus address read below.
        m_daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                QStringLiteral("--print-address")});
        ASSERT_TRUE(m_daemon.waitForStarted());
        ASSERT_TRUE(m_daemon.waitForReadyRead(10'000));
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        ASSERT_FALSE(m_address.isEmpty());

        // The name has spaces and a non-ASCII letter, so the URI sent over the bus must be
        // percent-encoded.
        QFile file(m_dir.filePath(QStringLiteral("Kavrel Yedek ç.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        m_file = file.fileName();
    }
    void TearDown() override {
        // connectToBus hands back an existing connection of the same name, so both are dropped
        // here; otherwise the next test could reuse one bound to this daemon.
        QDBusConnection::disconnectFromBus(QStringLiteral("fm-server"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fm-client"));
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.kill();
            m_daemon.waitForFinished();
        }
    }

    // A file in a folder of its own, to tell its folder from the others.
    QString marker() {
        QDir(m_dir.path()).mkpath(QStringLiteral("sonra"));
        QFile file(m_dir.filePath(QStringLiteral("sonra/yedek.json")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return file.fileName();
    }
    QUrl markerFolder() const {
        return QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("sonra")));
    }

    QDBusConnection connect(const QString& name) {
        return QDBusConnection::connectToBus(m_address, name);
    }

    QProcess m_daemon;
    QString m_address;
    QTemporaryDir m_dir;
    QString m_file;
    QList<QUrl> m_openedFolders;
    // Records the folder instead of opening it and reports success, so tests can compare the exact
    // folders asked for.
    LinuxFileManager::FolderOpener m_opener = [this](const QUrl& folder) {
        m_openedFolders.append(folder);
        return true;
    };
};

TEST_F(FileManagerOnBus, asksTheFileManagerToSelectTheFile) {
    QDBusConnection server = connect(QStringLiteral("fm-server"));
    FakeFileManager1 service;
    ASSERT_TRUE(server.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &service,
                                      QDBusConnection::ExportScriptableSlots));
    ASSERT_TRUE(server.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    LinuxFileManager manager(connect(QStringLiteral("fm-client")), m_opener);
    manager.showFile(m_file);
    ASSERT_TRUE(waits::until([&] { return !service.shown.isEmpty(); }));
    // ShowItems gets the fully encoded URI, with the space as %20 and the non-ASCII letter as
    // UTF-8 percent escapes.
    EXPECT_EQ(service.shown.first(), QUrl::fromLocalFile(m_file).toString(QUrl::FullyEncoded));
    // With the file manager gone, a later file's folder opens: by then the answer to the first
    // call has come (the bus keeps the order), and it opened nothing.
    ASSERT_TRUE(server.unregisterService(QStringLiteral("org.freedesktop.FileManager1")));
    manager.showFile(marker());
    ASSERT_TRUE(waits::until([&] { return !m_openedFolders.isEmpty(); }));
    EXPECT_EQ(m_openedFolders, QList<QUrl>{markerFolder()});
}

TEST_F(FileManagerOnBus, opensTheFolderWhenNoFileManagerAnswers) {
    LinuxFileManager manager(connect(QStringLiteral("fm-client")), m_opener);
    manager.showFile(m_file);
    ASSERT_TRUE(waits::until([&] { return !m_openedFolders.isEmpty(); }));
    EXPECT_EQ(m_openedFolders.first(), QUrl::fromLocalFile(m_dir.path()));

    m_openedFolders.clear();
    // A connection looked up by a name that was never connected is unusable, and the folder is
    // expected to open before showFile returns, since no wait precedes the check.
    LinuxFileManager withoutBus(QDBusConnection(QStringLiteral("no-such-bus")), m_opener);
    withoutBus.showFile(m_file);
    EXPECT_EQ(m_openedFolders, QList<QUrl>{QUrl::fromLocalFile(m_dir.path())});

    m_openedFolders.clear();
    manager.showFile(m_dir.filePath(QStringLiteral("missing.json")));
    // A later file's folder opens after anything the missing one could have started.
    manager.showFile(marker());
    ASSERT_TRUE(waits::until([&] { return !m_openedFolders.isEmpty(); }));
    // Only the marker's folder appears, so the call for the missing file led to no folder at all.
    EXPECT_EQ(m_openedFolders, QList<QUrl>{markerFolder()});
}

} // namespace

#include "file_manager_linux_test.moc"
