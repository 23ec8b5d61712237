/*
 * Adapts the cloud account and sync services to the DashboardSync interface. The changed signals
 * of both services are forwarded as the dashboard's own changed, and the queries read the
 * services' current state.
 */
#include "app/service_dashboard_sync.h"

#include "services/sync_service.h"
#include "services/tessar_cloud_auth_service.h"

ServiceDashboardSync::ServiceDashboardSync(TessarCloudAuthService& auth, SyncService& sync,
                                           QObject* parent)
    : DashboardSync(parent)
    , m_auth(auth)
    , m_sync(sync) {
    connect(&auth, &TessarCloudAuthService::changed, this, &DashboardSync::changed);
    connect(&sync, &SyncService::changed, this, &DashboardSync::changed);
}

bool ServiceDashboardSync::isLoggedIn() const {
    return m_auth.isLoggedIn();
}

bool ServiceDashboardSync::isSyncing() const {
    return m_sync.status() == SyncStatus::syncing;
}

QCoro::Task<bool> ServiceDashboardSync::syncData() {
    co_return co_await m_sync.syncData();
}

QString ServiceDashboardSync::errorMessage() const {
    // An absent error message comes back as an empty string.
    return m_sync.errorMessage().value_or(QString());
}
