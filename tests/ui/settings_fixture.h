/*
 * Gives UI tests a settings screen wired to test services. UiFixture is built from a platform
 * whose notifier, credential store, connectivity monitor and biometric reader are replaced by
 * fakes. The fixture keeps typed references to those fakes and to the services, so tests can drive
 * and inspect them. makeScreen assembles a SettingsBackupScreen from these members, shows it and
 * flushes events before handing it back. Members are initialized after both bases and in
 * declaration order, so each reference below is bound in turn.
 */
#pragma once

#include "core/theme/theme_provider.h"
#include "core/utils/settings_store.h"
#include "platform/file_dialogs.h"
#include "services/auth_service.h"
#include "services/backup_service.h"
#include "services/notification_service.h"
#include "services/sync_service.h"
#include "services/tessar_cloud_auth_service.h"
#include "support/cloud_doubles.h"
#include "support/fake_biometric_authenticator.h"
#include "support/pocketbase_test_server.h"
#include "support/recording_notifier.h"
#include "support/test_cloud.h"
#include "ui/settings/settings_backup_screen.h"
#include "ui/style/snack.h"
#include "ui/ui_fixture.h"

#include <QTemporaryDir>

#include <memory>

// The settings page over the program's services (TestServices) pointed at the in-process
// PocketBase server, with a recording notifier, an in-memory credential store, a fake
// fingerprint reader and preset file dialogs.
class SettingsFixture : protected TestCloud, public UiFixture {
protected:
    SettingsFixture()
        : UiFixture(config, platform()) {
        // Runs in the body, after every member is initialized, because sync is only set during
        // member initialization.
        sync->initialize();
    }

    std::unique_ptr<SettingsBackupScreen>
    makeScreen(std::function<void(QWidget*)> update = {},
               ReminderTimerService* reminderTimer = nullptr) {
        // cloudAuth and sync are held as pointers and dereferenced here. The update callback is
        // empty unless given, and reminderTimer defaults to null.
        auto screen = std::make_unique<SettingsBackupScreen>(SettingsBackupServices{
            theme, repository, backup, dialogs, *cloudAuth, *sync, auth, notifications,
            QStringLiteral("https://example.com"), std::move(update), reminderTimer});
        screen->resize(900, 900);
        screen->show();
        // Flushing events after show lets layout and queued work settle before the caller inspects
        // the screen.
        QApplication::processEvents();
        return screen;
    }
    static QString snackText(QWidget* screen) {
        QLabel* bar = Snack::current(screen);
        // With no bar showing, current gives null and the text is empty.
        return bar ? bar->text() : QString();
    }
    QString file(const QString& name) const { return files.filePath(name); }

    // Precondition: held owns an object of type Fake, as platform() arranges. static_cast does not
    // check this.
    template <typename Fake, typename Facility> static Fake& fake(std::unique_ptr<Facility>& held) {
        return static_cast<Fake&>(*held);
    }

    SettingsStore& settings = services->settings();
    PlatformServices& system = services->platform();
    // These casts hold only because platform() installed these exact fake types into the services.
    RecordingNotifier& notifier = fake<RecordingNotifier>(system.notifier);
    MemoryCredentialStore& credentials = fake<MemoryCredentialStore>(system.credentials);
    FakeConnectivityMonitor& connectivity = fake<FakeConnectivityMonitor>(system.connectivity);
    FakeBiometricAuthenticator& biometrics = fake<FakeBiometricAuthenticator>(system.biometrics);
    PresetFileDialogs& dialogs = services.dialogs();
    QTemporaryDir files;
    // Declared after settings, which it reads at construction.
    ThemeProvider theme{settings};
    BackupService& backup = services->backup();
    AuthService& auth = services->auth();
    NotificationService& notifications = services->notifications();
    TessarCloudAuthService* cloudAuth = &services->cloudAuth();
    SyncService* sync = &services->sync();

private:
    // Static because it runs in the base initializer before the fixture exists. Facilities other
    // than these four keep whatever Platform::unavailable() gave them.
    static PlatformServices platform() {
        PlatformServices made = Platform::unavailable();
        made.notifier = std::make_unique<RecordingNotifier>();
        made.credentials = std::make_unique<MemoryCredentialStore>();
        made.connectivity = std::make_unique<FakeConnectivityMonitor>();
        made.biometrics = std::make_unique<FakeBiometricAuthenticator>();
        return made;
    }
};
