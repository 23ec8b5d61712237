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
#include "ui/screens/settings_backup_screen.h"
#include "ui/style/snack.h"
#include "ui/ui_fixture.h"

#include <QTemporaryDir>

#include <memory>

// The settings page over real services: the record store of UiFixture, an in-memory settings
// store, the in-process PocketBase server, a recording notifier and preset file dialogs.
class SettingsFixture : public UiFixture {
protected:
    static inline const QString kEmail = QStringLiteral("ayse@example.com");
    static inline const QString kPassword = QStringLiteral("parola-123");

    SettingsFixture() {
        using namespace std::chrono_literals;
        server.addUser(kEmail.toStdString(), kPassword.toStdString(), "Ayşe");
        config.serverUrl = server.url();
        config.loginTimeout = 3s;
        config.refreshTimeout = 3s;
        config.listTimeout = 3s;
        config.writeTimeout = 3s;
        config.deleteTimeout = 3s;
        cloudAuth = std::make_unique<TessarCloudAuthService>(settings, credentials, config);
        sync = std::make_unique<SyncService>(backup, db, *cloudAuth, settings, connectivity);
        sync->initialize();
    }

    std::unique_ptr<SettingsBackupScreen>
    makeScreen(std::function<void(QWidget*)> update = {},
               ReminderTimerService* reminderTimer = nullptr) {
        auto screen = std::make_unique<SettingsBackupScreen>(SettingsBackupServices{
            theme, repository, backup, dialogs, *cloudAuth, *sync, auth, notifications,
            QStringLiteral("https://example.com"), std::move(update), reminderTimer});
        screen->resize(900, 900);
        screen->show();
        QApplication::processEvents();
        return screen;
    }
    static QString snackText(QWidget* screen) {
        QLabel* bar = Snack::current(screen);
        return bar ? bar->text() : QString();
    }
    QString file(const QString& name) const { return files.filePath(name); }

    PocketBaseTestServer server;
    SyncConfig config;
    MemorySettingsStore settings;
    MemoryCredentialStore credentials;
    FakeConnectivityMonitor connectivity;
    FakeBiometricAuthenticator biometrics;
    RecordingNotifier notifier;
    PresetFileDialogs dialogs;
    QTemporaryDir files;
    ThemeProvider theme{settings};
    BackupService backup{db, settings, &dialogs};
    AuthService auth{settings, biometrics, QStringLiteral("test-salt")};
    NotificationService notifications{notifier, settings};
    std::unique_ptr<TessarCloudAuthService> cloudAuth;
    std::unique_ptr<SyncService> sync;
};
