#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>

// What became of a verified update package.
struct InstallHandOff {
    enum class Kind {
        installerStarted, // the installer runs on its own; the program must end now
        packageManager,   // the desktop's package installer has it; the program goes on
        manual,           // nothing could take it; the user installs it with `command`
    };
    Kind kind = Kind::manual;
    QString command;
};

// Hands a verified update package to whatever installs it on this platform.
class PackageInstaller {
public:
    virtual ~PackageInstaller() = default;

    // The file name the package is saved under in the download folder.
    virtual QString packageFileName() const = 0;
    // True when the installer replaces the running program, which then ends.
    virtual bool endsProgram() const = 0;
    // Throws std::runtime_error when the installer could not be started.
    virtual QCoro::Task<InstallHandOff> install(const QString& packagePath) = 0;
};

// Where nothing may install (tests, benchmarks): every hand-off is refused with the reason.
class UnavailablePackageInstaller final : public PackageInstaller {
public:
    QString packageFileName() const override;
    bool endsProgram() const override { return false; }
    QCoro::Task<InstallHandOff> install(const QString& packagePath) override;
};

std::unique_ptr<PackageInstaller> createPackageInstaller();
