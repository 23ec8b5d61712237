#pragma once

#include "platform/file_manager.h"

#include <QDBusConnection>
#include <QObject>
#include <QUrl>

#include <functional>

// Asks the desktop's file manager (org.freedesktop.FileManager1) to show the file selected;
// when there is none on the bus, or it answers with an error, opens the file's folder instead.
// The call does not wait for the file manager, so the window never freezes.
class LinuxFileManager : public FileManager {
public:
    using FolderOpener = std::function<bool(const QUrl& folder)>;

    LinuxFileManager(); // the session bus, xdg-open for the folder
    LinuxFileManager(QDBusConnection bus, FolderOpener openFolder);

    void showFile(const QString& path) override;

private:
    QDBusConnection m_bus;
    FolderOpener m_openFolder;
    QObject m_context; // ends pending replies with this object
};
