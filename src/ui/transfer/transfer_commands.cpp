#include "ui/transfer/transfer_commands.h"

#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "data/repositories/payment_repository.h"
#include "platform/file_dialogs.h"
#include "services/backup_service.h"
#include "services/document_io.h"
#include "ui/style/snack.h"
#include "ui/transfer/cloud_login_dialog.h"
#include "ui/widgets/action_confirm_dialog.h"

#include <QPointer>
#include <QPushButton>

TransferCommands::TransferCommands(BackupService& backup, FileDialogs& dialogs,
                                   PaymentRepository& repository, TessarCloudAuthService& auth,
                                   SyncService& sync)
    : m_backup(backup)
    , m_dialogs(dialogs)
    , m_repository(repository)
    , m_auth(auth)
    , m_sync(sync) {}

TransferActions TransferCommands::actionsFor(QWidget* screen) {
    QPointer<QWidget> target(screen);
    TransferActions actions;
    actions.backup = [this, target] { backup(target); };
    actions.restore = [this, target] { restore(target); };
    actions.cloudLogin = [this, target] {
        if (target)
            openCloudLogin(target);
    };
    return actions;
}

void TransferCommands::backup(QWidget* screen) {
    QPointer<QWidget> target(screen);
    QString path;
    try {
        path = m_backup.createJsonBackup();
    } catch (const std::exception&) {
        // The backup service has logged it; the sheet's backup ends quietly.
        return;
    }
    if (path.isEmpty() || !target)
        return;
    Snack::show(target, QStringLiteral("Yedek başarıyla kaydedildi: ") + path,
                SnackKind::successDark);
}

int TransferCommands::restore(QWidget* screen) {
    const std::optional<QString> path =
        m_dialogs.getOpenFileName(QStringLiteral("Yedek Dosyası Seç"), {QStringLiteral("json")});
    if (!path || path->isEmpty())
        return -1;
    QByteArray text;
    try {
        text = document_io::readFile(*path);
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("Restore error"), errorText(error));
        return -1;
    }
    const RestoreResult result = m_backup.restoreBackup(text);
    if (result.status == RestoreResult::Status::needsEmptyConfirmation) {
        if (screen)
            confirmEmptyRestore(screen, std::move(text));
        return -1;
    }
    return finishRestore(screen, result);
}

ActionConfirmDialog* TransferCommands::confirmEmptyRestore(QWidget* screen, QByteArray text) {
    QPointer<QWidget> target(screen);
    auto* dialog = new ActionConfirmDialog(
        QStringLiteral("Boş Yedek"),
        QStringLiteral("Seçilen yedekte hiç ödeme kaydı yok. Geri yüklenirse mevcut tüm ödeme "
                       "kayıtlarınız silinir. Yine de geri yüklensin mi?"),
        QStringLiteral("İptal"), QStringLiteral("Verileri Sil ve Yükle"), "danger", screen);
    dialog->setObjectName(QStringLiteral("emptyRestoreDialog"));
    // Emptying the data set must never be what Enter does.
    dialog->confirmButton()->setDefault(false);
    dialog->confirmButton()->setAutoDefault(false);
    dialog->cancelButton()->setDefault(true);
    dialog->cancelButton()->setFocus();
    QObject::connect(dialog, &ActionConfirmDialog::confirmed, dialog,
                     [this, target, text = std::move(text)] {
                         finishRestore(target, m_backup.restoreBackup(text, true));
                     });
    dialog->open();
    return dialog;
}

int TransferCommands::finishRestore(QWidget* screen, const RestoreResult& result) {
    QPointer<QWidget> target(screen);
    if (result.status != RestoreResult::Status::restored)
        return -1;
    const int count = result.count;
    // Reloaded even when the screen has gone: the repository outlives it and must not keep
    // the replaced data.
    try {
        m_repository.initialize();
    } catch (const std::exception& error) {
        // The dashboard shows the load error with its retry; the restore itself stands.
        logDiagnostic(QStringLiteral("PaymentRepository init error"), errorText(error));
    }
    if (!target)
        return count;
    if (count == 0)
        Snack::show(target, QStringLiteral("Geçerli kayıt bulunamadı."), SnackKind::warning);
    else
        Snack::show(target,
                    QString::number(count) + QStringLiteral(" adet ödeme kaydı geri yüklendi!"),
                    SnackKind::successDark);
    return count;
}

CloudLoginDialog* TransferCommands::openCloudLogin(QWidget* screen) {
    return CloudLoginDialog::showCloudLoginDialog(screen, m_auth, m_sync, m_repository);
}
