/*
 * Builds the transfer sheet's actions for one screen and runs them. Backup and restore go through
 * a BackupController over the shared services, and cloud login goes to the login dialog. Each
 * action holds a guarded pointer to its screen.
 */
#include "ui/transfer/transfer_commands.h"

#include "ui/transfer/cloud_login_dialog.h"

#include <QPointer>

TransferCommands::TransferCommands(BackupService& backup, FileDialogs& dialogs,
                                   PaymentRepository& repository, TessarCloudAuthService& auth,
                                   SyncService& sync)
    : m_controller(backup, dialogs, repository, auth, sync)
    , m_repository(repository)
    , m_auth(auth)
    , m_sync(sync) {}

TransferActions TransferCommands::actionsFor(QWidget* screen) {
    // A QPointer turns null when the screen is destroyed, so a lambda that runs after the screen
    // has closed sees null and not a dangling pointer.
    QPointer<QWidget> target(screen);
    TransferActions actions;
    actions.backup = [this, target] { backup(target); };
    actions.restore = [this, target] { restore(target); };
    actions.cloudLogin = [this, target] {
        // Only cloud login checks the screen here, because the dialog is opened over it.
        if (target)
            openCloudLogin(target);
    };
    return actions;
}

void TransferCommands::backup(QWidget* screen) {
    m_controller.localBackup(screen, TransferEntry::transferSheet);
}

int TransferCommands::restore(QWidget* screen) {
    // Only an already-finished task is waited on, so this call never blocks on the open question;
    // the pending case reports -1 and the task finishes on its own.
    QCoro::Task<int> restoring = m_controller.localRestore(screen, TransferEntry::transferSheet);
    // Without a question the restore has finished here; with one it goes on when answered.
    return restoring.isReady() ? QCoro::waitFor(std::move(restoring)) : -1;
}

CloudLoginDialog* TransferCommands::openCloudLogin(QWidget* screen) {
    return CloudLoginDialog::showCloudLoginDialog(screen, m_auth, m_sync, m_repository);
}
