#pragma once

#include "core/utils/settings_store.h"
#include "data/database/sqlite_helper.h"
#include "data/repositories/payment_repository.h"
#include "platform/file_dialogs.h"
#include "platform/platform_services.h"
#include "services/app_services.h"
#include "services/backup_service.h"
#include "services/default_data_service.h"
#include "services/sync_service.h"
#include "services/tessar_cloud_auth_service.h"

#include <QTemporaryDir>

#include <memory>

// The program's services, wired as the window wires them, over a fresh temporary data folder:
// settings in memory, file dialogs answered by the test, and no facility of the operating
// system unless the test passes one.
class TestServices {
public:
    explicit TestServices(SyncConfig cloud = {},
                          PlatformServices platform = Platform::unavailable())
        : m_services(setup(m_dir, std::move(platform), std::move(cloud), &m_dialogs)) {}

    AppServices* operator->() { return m_services.get(); }
    AppServices& operator*() { return *m_services; }
    PresetFileDialogs& dialogs() { return m_dialogs; }
    QString dir() const { return m_dir.path(); }
    QString databasePath() const { return m_dir.filePath(QStringLiteral("kavrel.db")); }

private:
    static std::unique_ptr<AppServices> setup(const QTemporaryDir& dir, PlatformServices platform,
                                              SyncConfig cloud, FileDialogs* dialogs) {
        AppServicesSetup setup;
        setup.databasePath = dir.filePath(QStringLiteral("kavrel.db"));
        setup.settings = std::make_unique<MemorySettingsStore>();
        setup.platform = std::move(platform);
        setup.fileDialogs = dialogs;
        setup.cloud = std::move(cloud);
        setup.dataFolder = dir.path();
        return std::make_unique<AppServices>(std::move(setup));
    }

    QTemporaryDir m_dir;
    PresetFileDialogs m_dialogs;
    std::unique_ptr<AppServices> m_services;
};
