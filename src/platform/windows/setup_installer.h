#pragma once

#include "platform/package_installer.h"

// Starts the verified installer on its own, silently; the program then ends so that the
// installer can replace it.
class SetupInstaller final : public PackageInstaller {
public:
    QString packageFileName() const override {
        return QStringLiteral("Tessar_Orvanta_Pro_Setup_Update.exe");
    }
    bool endsProgram() const override { return true; }
    QCoro::Task<InstallHandOff> install(const QString& packagePath) override;
};
