#include "services/app_services.h"

#include "core/config/app_config.h"
#include "core/config/setting_keys.h"
#include "core/utils/app_paths.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "core/utils/settings_store.h"
#include "data/database/database_move.h"
#include "data/database/external_change_watcher.h"
#include "data/database/reminder_snooze_store.h"
#include "data/database/sqlite_helper.h"
#include "data/repositories/payment_repository.h"
#include "data/repositories/repository_hooks.h"
#include "services/auth_service.h"
#include "services/backup_service.h"
#include "services/calendar_file_service.h"
#include "services/default_data_service.h"
#include "services/notification_service.h"
#include "services/reminder_actions.h"
#include "services/reminder_notifications.h"
#include "services/reminder_timer_service.h"
#include "services/sync_service.h"
#include "services/tessar_cloud_auth_service.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

AppServicesSetup AppServicesSetup::forDataFolder(PlatformServices platform) {
    AppServicesSetup setup;
    setup.databasePath = AppPaths::databasePath();
    // A database an earlier version kept in the Documents folder moves to the data folder
    // once. While another process still has it open it is used where it is.
    const QString legacy = AppPaths::legacyDatabasePath();
    if (!legacy.isEmpty()) {
        const auto outcome = database_move::moveDatabase(legacy, setup.databasePath);
        if (outcome == database_move::Outcome::inUse || outcome == database_move::Outcome::failed)
            setup.databasePath = legacy;
    }
    setup.settings = std::make_unique<QSettingsStore>(AppPaths::settingsFilePath());
    if (const QString folder = AppPaths::dataDirOverride(); !folder.isEmpty())
        setup.dataFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    setup.platform = std::move(platform);
    // The user's own server, chosen on the settings screen, unless the environment names one.
    const QString chosenServer = setup.settings->value(SettingKeys::cloudServerUrl);
    if (!chosenServer.isEmpty() && !AppConfig::cloudServerUrlFromEnvironment())
        setup.cloud.serverUrl = chosenServer;
    return setup;
}

AppServices::AppServices(AppServicesSetup setup)
    : m_platform(std::move(setup.platform))
    , m_oneShot(setup.oneShot)
    , m_settings(std::move(setup.settings))
    , m_store(std::make_unique<SqliteHelper>(setup.databasePath)) {
    m_notifications = std::make_unique<NotificationService>(*m_platform.notifier, *m_settings);
    m_snoozes = std::make_unique<ReminderSnoozeStore>(*m_store);
    m_reminderNotifications =
        std::make_unique<ReminderNotifications>(*m_notifications, m_snoozes.get(), m_store.get());
    // A one-shot process would schedule into timers that end with it; the window reschedules
    // when it notices the change instead.
    ReminderScheduler* reminders = m_reminderNotifications.get();
    if (m_oneShot && !m_platform.notifier->keepsScheduleAfterExit()) {
        m_noReminders = std::make_unique<NullReminderScheduler>();
        reminders = m_noReminders.get();
    }
    m_backup = std::make_unique<BackupService>(*m_store, *m_settings, setup.fileDialogs,
                                               m_platform.fileManager.get());
    m_cloudAuth = std::make_unique<TessarCloudAuthService>(*m_settings, *m_platform.credentials,
                                                           setup.cloud, setup.dataFolder);
    m_sync = std::make_unique<SyncService>(*m_backup, *m_store, *m_cloudAuth, *m_settings,
                                           *m_platform.connectivity);
    m_repository = std::make_unique<PaymentRepository>(*m_store, *reminders, *m_sync, *m_backup);
    // Reminders are handed out only so far ahead; as the days pass the rest follow.
    QObject::connect(m_reminderNotifications.get(), &ReminderNotifications::horizonMoved,
                     m_repository.get(),
                     [this] { m_reminderNotifications->extendHorizon(m_repository->items()); });
    m_auth = std::make_unique<AuthService>(*m_settings, *m_platform.biometrics);
    m_defaultData = std::make_unique<DefaultDataService>(*m_store, *m_settings);
    m_calendarFile = std::make_unique<CalendarFileService>(*m_repository, *m_settings);
    m_reminderActions = std::make_unique<ReminderActions>(
        *m_notifications, *m_reminderNotifications, *reminders, *m_repository, *m_snoozes);
    m_reminderTimer = std::make_unique<ReminderTimerService>(
        *m_settings, m_platform.reminderTimers.preferred.get(),
        m_platform.reminderTimers.fallback.get());
    m_updates = std::make_unique<UpdateService>(*m_platform.installerVerifier,
                                                *m_platform.packageInstaller, setup.update);
}

AppServices::~AppServices() {
    // A change made just before the end (kavrelctl) still reaches the calendar file.
    m_calendarFile->flush();
    // The sync's coroutines and timers must not call into a repository that is gone.
    if (m_externalChanges)
        m_externalChanges->stop();
    m_sync->shutdown();
}

void AppServices::watchExternalChanges() {
    if (m_externalChanges)
        return;
    m_externalChanges = std::make_unique<ExternalChangeWatcher>(*m_store);
    QObject::connect(
        m_externalChanges.get(), &ExternalChangeWatcher::changed, m_repository.get(), [this] {
            // The other process may also have changed the settings file (the time
            // of its local change, the deleted-item map).
            m_settings->reload();
            try {
                m_repository->reloadAfterExternalChange();
                // A snooze made or ended elsewhere changes no record.
                if (!m_noReminders)
                    m_reminderNotifications->refreshSnoozes(m_repository->items());
            } catch (const std::exception& error) {
                logDiagnostic(QStringLiteral("PaymentRepository reload error"), errorText(error));
            }
        });
    m_externalChanges->start();
}
