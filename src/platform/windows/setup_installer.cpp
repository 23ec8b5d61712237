#include "platform/windows/setup_installer.h"

#include <QDir>
#include <QProcess>

#include <stdexcept>

QCoro::Task<InstallHandOff> SetupInstaller::install(const QString& packagePath) {
    const QStringList switches{QStringLiteral("/SILENT"), QStringLiteral("/VERYSILENT"),
                               QStringLiteral("/SUPPRESSMSGBOXES"), QStringLiteral("/NORESTART")};
    if (!QProcess::startDetached(QDir::toNativeSeparators(packagePath), switches))
        throw std::runtime_error("Kurulum programı başlatılamadı.");
    co_return InstallHandOff{InstallHandOff::Kind::installerStarted, QString()};
}
