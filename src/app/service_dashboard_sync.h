#pragma once

#include "ui/dashboard/dashboard_sync.h"

class SyncService;
class TessarCloudAuthService;

// The dashboard's view of the real cloud account and sync service.
class ServiceDashboardSync : public DashboardSync {
    Q_OBJECT

public:
    ServiceDashboardSync(TessarCloudAuthService& auth, SyncService& sync,
                         QObject* parent = nullptr);

    bool isLoggedIn() const override;
    bool isSyncing() const override;
    QCoro::Task<bool> syncData() override;
    QString errorMessage() const override;

private:
    TessarCloudAuthService& m_auth;
    SyncService& m_sync;
};
