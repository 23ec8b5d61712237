/*
 * Turns the login-time reminder pass on and off by writing or deleting one desktop entry file in
 * the autostart folder. Whether that file exists is the whole enabled state, so nothing else is
 * recorded.
 */
#include "platform/linux/autostart_reminder_timer.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <stdexcept>

namespace {

// NoDisplay keeps the entry out of application menus, while the autostart launcher still runs its
// Exec line.
const char kEntry[] = "[Desktop Entry]\n"
                      "Type=Application\n"
                      "Name=Kavrel hatırlatmaları\n"
                      "Comment=Bugünün ödeme hatırlatmalarını ve özet bildirimini gösterir\n"
                      "Exec=kavrel --remind\n"
                      // Skipped by the desktop once the program is removed.
                      "TryExec=kavrel\n"
                      "Icon=com.tessar.kavrel\n"
                      "Terminal=false\n"
                      "NoDisplay=true\n"
                      "X-GNOME-Autostart-enabled=true\n";

} // namespace

AutostartReminderTimer::AutostartReminderTimer(QString folder)
    : m_folder(std::move(folder)) {
    if (m_folder.isEmpty())
        m_folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                   QStringLiteral("/autostart");
}

QString AutostartReminderTimer::entryPath() const {
    return QDir(m_folder).filePath(QString::fromLatin1(kFileName));
}

QCoro::Task<bool> AutostartReminderTimer::isAvailable() {
    co_return !m_folder.isEmpty();
}

QCoro::Task<bool> AutostartReminderTimer::isEnabled() {
    co_return QFile::exists(entryPath());
}

QCoro::Task<> AutostartReminderTimer::setEnabled(bool enabled) {
    // Disabling when the entry is already gone succeeds without touching the disk.
    if (!enabled) {
        if (QFile::exists(entryPath()) && !QFile::remove(entryPath()))
            throw std::runtime_error("Otomatik başlatma girdisi silinemedi.");
        co_return;
    }
    if (!QDir().mkpath(m_folder))
        throw std::runtime_error("Otomatik başlatma klasörü oluşturulamadı.");
    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed
    // write leaves any earlier entry whole. Enabling twice just rewrites the same text.
    QSaveFile file(entryPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(kEntry) < 0 || !file.commit())
        throw std::runtime_error("Otomatik başlatma girdisi yazılamadı: " +
                                 file.errorString().toStdString());
}
