#pragma once

#include "core/utils/settings_store.h"
#include "data/database/sqlite_helper.h"
#include "data/repositories/payment_repository.h"
#include "platform/platform_services.h"
#include "services/app_services.h"
#include "services/backup_service.h"
#include "services/default_data_service.h"
#include "services/sync_service.h"
#include "services/tessar_cloud_auth_service.h"

#include <QTemporaryDir>

#include <memory>

// The program's services, wired as the window wires them, over a temporary data folder with
// settings in memory; nothing reaches the operating system.
struct BenchServices {
    explicit BenchServices(SyncConfig cloud = {})
        : services(std::make_unique<AppServices>([&] {
            AppServicesSetup setup;
            setup.databasePath = dir.filePath(QStringLiteral("kavrel.db"));
            setup.settings = std::make_unique<MemorySettingsStore>();
            setup.platform = Platform::unavailable();
            setup.cloud = std::move(cloud);
            return setup;
        }())) {}

    AppServices* operator->() { return services.get(); }

    QTemporaryDir dir;
    std::unique_ptr<AppServices> services;
};
