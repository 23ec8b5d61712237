#pragma once

#include "core/utils/settings_store.h"
#include "platform/platform_services.h"
#include "services/cloud_http.h"
#include "services/update_service.h"

#include <QString>

#include <memory>

class AuthService;
class BackupService;
class CalendarFileService;
class DefaultDataService;
class ExternalChangeWatcher;
class FileDialogs;
class NotificationService;
class PaymentRepository;
class ReminderActions;
class ReminderNotifications;
class ReminderScheduler;
class ReminderSnoozeStore;
class ReminderTimerService;
class SqliteHelper;
class SyncService;
class TessarCloudAuthService;

// What the services are built over.
struct AppServicesSetup {
    QString databasePath;
    std::unique_ptr<SettingsStore> settings;
    PlatformServices platform;
    // The window's file dialogs; programs without a window have none (backups need a path).
    FileDialogs* fileDialogs = nullptr;
    SyncConfig cloud;
    // Where the update check looks (the maker's site unless the environment names another).
    UpdateConfig update;
    // Names the folder's entries in the credential store, so that two data folders never
    // share a cloud session; empty for the user's default data folder.
    QString dataFolder;
    // The process ends after one command (kavrelctl): reminders are scheduled only where the
    // platform keeps them after the process ends, and nothing runs in the background.
    bool oneShot = false;

    // The program's data folder (KAVREL_DATA_DIR, else the user's folders).
    static AppServicesSetup forDataFolder(PlatformServices platform);
};

// The one place that builds and wires the program's shared objects: the record store, the
// settings, the payment repository with its hooks, backup, notifications and reminders (and
// their timers while the program is closed), the cloud account and sync, the app lock, the
// first-start data and the update check. The window, kavrelctl,
// the benchmarks and the tests get them from here; nothing else constructs them.
class AppServices {
public:
    explicit AppServices(AppServicesSetup setup);
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    PlatformServices& platform() { return m_platform; }
    SettingsStore& settings() { return *m_settings; }
    SqliteHelper& store() { return *m_store; }
    PaymentRepository& repository() { return *m_repository; }
    BackupService& backup() { return *m_backup; }
    NotificationService& notifications() { return *m_notifications; }
    TessarCloudAuthService& cloudAuth() { return *m_cloudAuth; }
    SyncService& sync() { return *m_sync; }
    AuthService& auth() { return *m_auth; }
    DefaultDataService& defaultData() { return *m_defaultData; }
    CalendarFileService& calendarFile() { return *m_calendarFile; }
    ReminderSnoozeStore& snoozes() { return *m_snoozes; }
    // The reminders' notifications; the repository schedules through them unless this is a
    // one-shot process without a lasting schedule (then only a reminder pass uses them).
    ReminderNotifications& reminders() { return *m_reminderNotifications; }
    ReminderActions& reminderActions() { return *m_reminderActions; }
    // The daily reminder pass while the program is closed (the settings switch).
    ReminderTimerService& reminderTimer() { return *m_reminderTimer; }
    UpdateService& updates() { return *m_updates; }

    // Starts noticing changes that other processes (kavrelctl, another window) make to the
    // data folder: the repository reloads and its reminders follow. Long-running programs only.
    void watchExternalChanges();

private:
    PlatformServices m_platform;
    bool m_oneShot;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<SqliteHelper> m_store;
    std::unique_ptr<NotificationService> m_notifications;
    std::unique_ptr<ReminderSnoozeStore> m_snoozes;
    std::unique_ptr<ReminderNotifications> m_reminderNotifications;
    std::unique_ptr<ReminderScheduler> m_noReminders; // the one-shot repository's scheduler
    std::unique_ptr<BackupService> m_backup;
    std::unique_ptr<TessarCloudAuthService> m_cloudAuth;
    std::unique_ptr<SyncService> m_sync;
    std::unique_ptr<PaymentRepository> m_repository;
    std::unique_ptr<AuthService> m_auth;
    std::unique_ptr<DefaultDataService> m_defaultData;
    std::unique_ptr<CalendarFileService> m_calendarFile;
    std::unique_ptr<ExternalChangeWatcher> m_externalChanges;
    std::unique_ptr<ReminderActions> m_reminderActions;
    std::unique_ptr<ReminderTimerService> m_reminderTimer;
    std::unique_ptr<UpdateService> m_updates;
};
