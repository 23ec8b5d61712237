#include "platform/windows/setup_installer.h"

#include <QDir>
#include <QProcess>

#include <stdexcept>

QCoro::Task<InstallHandOff> SetupInstaller::install(const QString& packagePath) {
    // The installer is built with NSIS (packaging/windows/kavrel.nsi): "/S" is its silent
    // mode, which asks nothing and restarts nothing.
    const QStringList switches{QStringLiteral("/S")};
    if (!QProcess::startDetached(QDir::toNativeSeparators(packagePath), switches))
        throw std::runtime_error("Kurulum programı başlatılamadı.");
    co_return InstallHandOff{InstallHandOff::Kind::installerStarted, QString()};
}
