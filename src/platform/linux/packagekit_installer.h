#pragma once

#include "platform/package_installer.h"

// Gives a verified .deb to the desktop's package installer (the session's PackageKit
// interface that GNOME Software and KDE Discover offer); without one the user gets the path
// and the command to install it.
class PackageKitInstaller final : public PackageInstaller {
public:
    QString packageFileName() const override { return QStringLiteral("kavrel-update.deb"); }
    bool endsProgram() const override { return false; }
    QCoro::Task<InstallHandOff> install(const QString& packagePath) override;
};
