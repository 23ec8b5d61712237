/*
 * Assembles the sets of platform services the program runs with, choosing each implementation per
 * platform at compile time. desktop() uses the real implementations. headless() starts from the
 * unavailable set and swaps in only the notifier, credential store and package installer.
 * unavailable() gives implementations that do nothing or refuse, apart from the installer
 * verifier.
 */
#include "platform/platform_services.h"

#include <QtGlobal>

#if defined(Q_OS_LINUX)
#include "platform/linux/dbus_notifier.h"
#include "platform/linux/file_manager_linux.h"
#include "platform/linux/fprintd_authenticator.h"
#include "platform/linux/portal_system_appearance.h"
#elif defined(Q_OS_WIN)
#include "platform/windows/tray_notifier.h"
#include "platform/windows/windows_file_manager.h"
#include "platform/windows/windows_system_appearance.h"
#if defined(KAVREL_WINDOWS_HELLO)
#include "platform/windows/windows_hello_authenticator.h"
#endif
#endif

namespace {

// Windows uses the tray notifier; platforms other than Linux and Windows get one that fails every
// operation.
std::unique_ptr<Notifier> platformNotifier() {
#if defined(Q_OS_LINUX)
    return std::make_unique<DbusNotifier>();
#elif defined(Q_OS_WIN)
    return std::make_unique<TrayNotifier>();
#else
    return std::make_unique<UnavailableNotifier>();
#endif
}

std::unique_ptr<FileManager> platformFileManager() {
#if defined(Q_OS_LINUX)
    return std::make_unique<LinuxFileManager>();
#elif defined(Q_OS_WIN)
    return std::make_unique<WindowsFileManager>();
#else
    return std::make_unique<NullFileManager>();
#endif
}

std::unique_ptr<SystemAppearance> platformAppearance() {
#if defined(Q_OS_LINUX)
    return std::make_unique<PortalSystemAppearance>();
#elif defined(Q_OS_WIN)
    return std::make_unique<WindowsSystemAppearance>();
#else
    return std::make_unique<FixedSystemAppearance>();
#endif
}

// Where no working authenticator exists, the unavailable one is used; only a Windows build without
// the Hello define passes it a reason of its own.
std::unique_ptr<BiometricAuthenticator> platformBiometrics() {
#if defined(Q_OS_LINUX)
    return std::make_unique<FprintdAuthenticator>();
#elif defined(Q_OS_WIN) && defined(KAVREL_WINDOWS_HELLO)
    return std::make_unique<WindowsHelloAuthenticator>();
#elif defined(Q_OS_WIN)
    // Windows Hello needs C++/WinRT, which only the MSVC build has.
    return std::make_unique<UnavailableBiometricAuthenticator>(
        QStringLiteral("Windows Hello bu sürümde kullanılamıyor."));
#else
    return std::make_unique<UnavailableBiometricAuthenticator>();
#endif
}

} // namespace

namespace Platform {

bool notifierNeedsWidgets() {
#if defined(Q_OS_WIN)
    return true;
#else
    return false;
#endif
}

// Each service comes from its own factory, and no assignment here reads another, so their order
// does not matter.
PlatformServices desktop() {
    PlatformServices platform;
    platform.notifier = platformNotifier();
    platform.credentials = std::make_unique<KeychainCredentialStore>();
    platform.connectivity = std::make_unique<QNetworkConnectivityMonitor>();
    platform.fileManager = platformFileManager();
    platform.appearance = platformAppearance();
    platform.biometrics = platformBiometrics();
    platform.installerVerifier = createInstallerVerifier();
    platform.packageInstaller = createPackageInstaller();
    platform.reminderTimers = createReminderTimers();
    return platform;
}

// Headless runs keep notifications, stored credentials and package installation but take
// everything else, including connectivity, file manager and appearance, from unavailable().
PlatformServices headless() {
    PlatformServices platform = unavailable();
    platform.notifier = platformNotifier();
    platform.credentials = std::make_unique<KeychainCredentialStore>();
    platform.packageInstaller = createPackageInstaller();
    return platform;
}

// The installer verifier is the one service created here just as in desktop(); reminderTimers is
// left at its default.
PlatformServices unavailable() {
    PlatformServices platform;
    platform.notifier = std::make_unique<UnavailableNotifier>();
    platform.credentials = std::make_unique<UnavailableCredentialStore>();
    // The base monitor never reports: no automatic syncs on connectivity changes.
    platform.connectivity = std::make_unique<ConnectivityMonitor>();
    platform.fileManager = std::make_unique<NullFileManager>();
    platform.appearance = std::make_unique<FixedSystemAppearance>();
    platform.biometrics = std::make_unique<UnavailableBiometricAuthenticator>();
    platform.installerVerifier = createInstallerVerifier();
    platform.packageInstaller = std::make_unique<UnavailablePackageInstaller>();
    return platform;
}

} // namespace Platform
