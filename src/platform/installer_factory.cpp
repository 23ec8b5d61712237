/*
 * Builds this platform's update checker and installer, chosen at compile time: on Windows an
 * Authenticode check and a setup installer, elsewhere an Ed25519 check and a PackageKit installer.
 * The factory without arguments uses the publisher configured for this platform.
 * UnavailablePackageInstaller still gives the platform's package file name but refuses to install.
 */
#include "platform/installer_verifier.h"

#include "core/config/app_config.h"
#include "platform/package_installer.h"

#include <QtGlobal>

#include <stdexcept>

#if defined(Q_OS_WIN)
#include "platform/windows/authenticode_verifier.h"
#include "platform/windows/setup_installer.h"
#else
#include "platform/linux/ed25519_verifier.h"
#include "platform/linux/packagekit_installer.h"
#endif

std::unique_ptr<InstallerVerifier> createInstallerVerifier(const QString& publisher) {
#if defined(Q_OS_WIN)
    return std::make_unique<AuthenticodeVerifier>(publisher);
#else
    return std::make_unique<Ed25519Verifier>(publisher);
#endif
}

std::unique_ptr<InstallerVerifier> createInstallerVerifier() {
#if defined(Q_OS_WIN)
    return createInstallerVerifier(AppConfig::updatePublisherName());
#else
    return createInstallerVerifier(AppConfig::updatePublicKey());
#endif
}

std::unique_ptr<PackageInstaller> createPackageInstaller() {
#if defined(Q_OS_WIN)
    return std::make_unique<SetupInstaller>();
#else
    return std::make_unique<PackageKitInstaller>();
#endif
}

QString UnavailablePackageInstaller::packageFileName() const {
    return createPackageInstaller()->packageFileName();
}

// The co_return makes this a coroutine, so the exception travels in the returned task to whoever
// awaits it instead of escaping the call itself.
QCoro::Task<InstallHandOff> UnavailablePackageInstaller::install(const QString&) {
    throw std::runtime_error("Bu sistemde güncelleme kurulamıyor.");
    co_return {};
}
