#pragma once

#include "platform/biometric_authenticator.h"
#include "platform/connectivity_monitor.h"
#include "platform/credential_store.h"
#include "platform/file_manager.h"
#include "platform/notifier.h"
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
// A program without a window (kavrelctl): notifications and the credential store of the
// user's session; no file manager, appearance, biometrics or connectivity reports.
PlatformServices headless();
// Nothing reaches the operating system (tests and benchmarks replace what they need).
PlatformServices unavailable();
// Whether the notifier shows anything only under a QApplication (the Windows notification
// area is a widget); a one-shot reminder run then creates one instead of a QCoreApplication.
bool notifierNeedsWidgets();

} // namespace Platform
