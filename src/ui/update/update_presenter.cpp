/*
 * Wires a home screen to the update service. The banner follows the service's available update,
 * and the banner's button opens the update dialog. The periodic check runs from the screen's first
 * frame until the screen is destroyed. checkNow runs the settings screen's one-off check and
 * reports each of its three outcomes.
 */
#include "ui/update/update_presenter.h"

#include "services/update_service.h"
#include "ui/main_window/home_dashboard_screen.h"
#include "ui/style/snack.h"
#include "ui/update/update_dialog.h"
#include "ui/widgets/update_banner.h"

#include <QCoroTask>

#include <QPointer>

void connectUpdates(HomeDashboardScreen& home, UpdateService& service) {
    UpdateService* updates = &service;
    UpdateBanner* banner = home.updateBanner();
    // Guarded, because the periodic callback and the banner signal can fire after the screen has
    // gone.
    QPointer<HomeDashboardScreen> screen(&home);

    const auto refreshBanner = [updates, banner] {
        if (const auto update = updates->availableUpdate())
            banner->showUpdate(update->latestVersion);
        else
            banner->hideUpdate();
    };
    QObject::connect(updates, &UpdateService::availableUpdateChanged, banner, refreshBanner);
    // Called once now so the banner matches an update already known before any change signal.
    refreshBanner();

    // Uses the service's current update, not the one shown at the time, and skips when there is
    // none or the screen is gone.
    QObject::connect(banner, &UpdateBanner::installRequested, &home, [updates, screen] {
        if (const auto update = updates->availableUpdate(); update && screen)
            showUpdateDialog(screen, *updates, *update);
    });
    QObject::connect(&home, &HomeDashboardScreen::firstFrameShown, updates, [updates, screen] {
        updates->startPeriodicUpdateCheck([updates, screen](const UpdateInfo& info) {
            // showUpdateDialog itself returns while another update dialog is open, so repeated
            // checks don't stack dialogs.
            if (screen)
                showUpdateDialog(screen, *updates, info);
        });
    });
    // Stops the periodic check when the screen is destroyed, so later results have no screen to
    // report to.
    QObject::connect(&home, &QObject::destroyed, updates,
                     [updates] { updates->stopPeriodicUpdateCheck(); });
}

namespace {

QCoro::Task<> checkNow(QPointer<QWidget> screen, UpdateService* service) {
    const UpdateInfo info = co_await service->checkForUpdates();
    // The screen may have closed while the check ran; then nothing is shown.
    if (!screen)
        co_return;
    if (info.hasUpdate)
        showUpdateDialog(screen, *service, info);
    else if (!info.failure.isEmpty())
        Snack::show(screen, QStringLiteral("Güncelleme denetlenemedi: ") + info.failure,
                    SnackKind::error);
    else
        Snack::show(screen,
                    QStringLiteral("Tebrikler! En güncel sürümü (v") + info.currentVersion +
                        QStringLiteral(") kullanıyorsunuz."),
                    SnackKind::success);
}

} // namespace

void checkForUpdatesFrom(QWidget* screen, UpdateService& service) {
    // The task is not kept; the coroutine reports its result on the screen by itself.
    checkNow(screen, &service);
}
