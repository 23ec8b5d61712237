#pragma once

#include "platform/biometric_authenticator.h"
#include "platform/connectivity_monitor.h"
#include "platform/credential_store.h"
#include "platform/file_manager.h"
#include "platform/installer_verifier.h"
#include "platform/notifier.h"
#include "platform/package_installer.h"
#include "platform/reminder_timer.h"
#include "platform/system_appearance.h"

#include <memory>

// Everything the program asks of the operating system, one implementation per facility.
// Every member is set: where a facility is missing it holds the "not available" object.
struct PlatformServices {
    std::unique_ptr<Notifier> notifier;
    std::unique_ptr<CredentialStore> credentials;
    std::unique_ptr<ConnectivityMonitor> connectivity;
    std::unique_ptr<FileManager> fileManager;
    std::unique_ptr<SystemAppearance> appearance;
    std::unique_ptr<BiometricAuthenticator> biometrics;
    // The update package's publisher check and its installer.
    std::unique_ptr<InstallerVerifier> installerVerifier;
    std::unique_ptr<PackageInstaller> packageInstaller;
    // The ways to remind while the program is closed; both null where none may be set up.
    ReminderTimers reminderTimers;

    // Starts the watchers that talk to the system (connectivity, appearance); the window does
    // this after its first frame.
    void startWatching() {
        connectivity->start();
        appearance->start();
    }
};

// The one place that picks implementations for the running platform.
namespace Platform {

// The window: every facility the platform has.
PlatformServices desktop();
// A program without a window (kavrelctl): notifications, the credential store of the user's
// session and the update check; no file manager, appearance, biometrics, connectivity
// reports or reminder timers.
PlatformServices headless();
// Nothing reaches the operating system (tests and benchmarks replace what they need); the
// update check is the maker's, its installer refuses.
PlatformServices unavailable();
// Whether the notifier shows anything only under a QApplication (the Windows notification
// area is a widget); a one-shot reminder run then creates one instead of a QCoreApplication.
bool notifierNeedsWidgets();

} // namespace Platform
