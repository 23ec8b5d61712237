#include "services/app_services.h"

#include "core/config/app_config.h"
#include "core/config/setting_keys.h"
#include "core/utils/app_paths.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "core/utils/settings_store.h"
#include "data/database/external_change_watcher.h"
#include "data/database/sqlite_helper.h"
#include "data/repositories/payment_repository.h"
#include "data/repositories/repository_hooks.h"
#include "services/auth_service.h"
#include "services/backup_service.h"
#include "services/default_data_service.h"
#include "services/notification_service.h"
#include "services/reminder_notifications.h"
#include "services/sync_service.h"
#include "services/tessar_cloud_auth_service.h"

#include <exception>

AppServicesSetup AppServicesSetup::forDataFolder(PlatformServices platform) {
    AppServicesSetup setup;
    setup.databasePath = AppPaths::databasePath();
    setup.settings = std::make_unique<QSettingsStore>(AppPaths::settingsFilePath());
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
    // A one-shot process would schedule into timers that end with it; the window reschedules
    // when it notices the change instead.
    if (m_oneShot && !m_platform.notifier->keepsScheduleAfterExit())
        m_reminders = std::make_unique<NullReminderScheduler>();
    else
        m_reminders = std::make_unique<ReminderNotifications>(*m_notifications);
    m_backup = std::make_unique<BackupService>(*m_store, *m_settings, setup.fileDialogs,
                                               m_platform.fileManager.get());
    m_cloudAuth =
        std::make_unique<TessarCloudAuthService>(*m_settings, *m_platform.credentials, setup.cloud);
    m_sync = std::make_unique<SyncService>(*m_backup, *m_store, *m_cloudAuth, *m_settings,
                                           *m_platform.connectivity);
    m_repository = std::make_unique<PaymentRepository>(*m_store, *m_reminders, *m_sync, *m_backup);
    m_auth = std::make_unique<AuthService>(*m_settings, *m_platform.biometrics);
    m_defaultData = std::make_unique<DefaultDataService>(*m_store, *m_settings);
}

AppServices::~AppServices() {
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
            } catch (const std::exception& error) {
                logDiagnostic(QStringLiteral("PaymentRepository reload error"), errorText(error));
            }
        });
    m_externalChanges->start();
}
