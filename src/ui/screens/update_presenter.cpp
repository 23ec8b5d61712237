/*
 * Wires one dashboard to the update service. The banner mirrors availableUpdate each time the
 * service signals a change, and its install request opens the dialog. The periodic check starts on
 * the first shown frame and stops when the dashboard is destroyed.
 */
#include "ui/screens/update_presenter.h"

#include "services/update_service.h"
#include "ui/screens/home_dashboard_screen.h"
#include "ui/screens/update_dialog.h"
#include "ui/widgets/update_banner.h"

#include <QPointer>

void connectUpdates(HomeDashboardScreen& home, UpdateService& service) {
    UpdateService* updates = &service;
    UpdateBanner* banner = home.updateBanner();
    // QPointer turns null once the dashboard is destroyed, so the callbacks skip the dialog
    // instead of using a dead parent.
    QPointer<HomeDashboardScreen> screen(&home);

    const auto refreshBanner = [updates, banner] {
        if (const auto update = updates->availableUpdate())
            banner->showUpdate(update->latestVersion);
        else
            banner->hideUpdate();
    };
    QObject::connect(updates, &UpdateService::availableUpdateChanged, banner, refreshBanner);
    refreshBanner();

    QObject::connect(banner, &UpdateBanner::installRequested, &home, [updates, screen] {
        if (const auto update = updates->availableUpdate(); update && screen)
            showUpdateDialog(screen, *updates, *update);
    });
    QObject::connect(&home, &HomeDashboardScreen::firstFrameShown, updates, [updates, screen] {
        updates->startPeriodicUpdateCheck([updates, screen](const UpdateInfo& info) {
            if (screen)
                showUpdateDialog(screen, *updates, info);
        });
    });
    QObject::connect(&home, &QObject::destroyed, updates,
                     [updates] { updates->stopPeriodicUpdateCheck(); });
}
