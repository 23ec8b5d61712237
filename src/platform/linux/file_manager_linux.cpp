/*
 * Shows a file by calling ShowItems on the session bus without waiting. When there is no bus, or
 * the reply is an error, the file's folder is opened through the opener instead.
 */
#include "platform/linux/file_manager_linux.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QProcess>

namespace {

const QString kService = QStringLiteral("org.freedesktop.FileManager1");
const QString kPath = QStringLiteral("/org/freedesktop/FileManager1");
// Starting a file manager through bus activation can take a few seconds.
constexpr int kCallTimeoutMs = 10'000;

} // namespace

LinuxFileManager::LinuxFileManager()
    : LinuxFileManager(QDBusConnection::sessionBus(), [](const QUrl& folder) {
        // What QDesktopServices does outside a sandbox, without linking Qt Gui.
        return QProcess::startDetached(QStringLiteral("xdg-open"), {folder.toString()});
    }) {}

LinuxFileManager::LinuxFileManager(QDBusConnection bus, FolderOpener openFolder)
    : m_bus(std::move(bus))
    , m_openFolder(std::move(openFolder)) {}

void LinuxFileManager::showFile(const QString& path) {
    const QFileInfo file(path);
    if (!file.exists())
        return;
    const QUrl folder = QUrl::fromLocalFile(file.absolutePath());
    // The lambda holds its own copies of the opener and folder, so it can run later from the reply
    // handler. A null opener makes the fallback do nothing.
    const auto openFolder = [opener = m_openFolder, folder] {
        if (opener)
            opener(folder);
    };
    if (!m_bus.isConnected()) {
        openFolder();
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("ShowItems"));
    // The file goes as one fully encoded file URL in a list. The empty string after it is the
    // startup id that the interface takes.
    call << QStringList{QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded)}
         << QString();
    // The watcher and its handler belong to m_context, so a reply that arrives after this object
    // is gone runs nothing. Any error reply, a time-out included, opens the folder.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), &m_context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_context,
                     [watcher, openFolder] {
                         if (watcher->isError())
                             openFolder();
                         watcher->deleteLater();
                     });
}
