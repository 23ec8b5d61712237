#include "platform/installed_program.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

// The installer (packaging/windows/kavrel.nsi) registers its folder for "Apps & features";
// the program there is the installed one.
bool isInstalledProgram() {
    const QSettings uninstall(
        QStringLiteral(
            "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kavrel"),
        QSettings::NativeFormat);
    const QString folder = uninstall.value(QStringLiteral("InstallLocation")).toString();
    return !folder.isEmpty() &&
           QFileInfo(folder).canonicalFilePath() ==
               QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath();
}
