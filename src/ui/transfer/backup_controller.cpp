/*
 * Runs the backup, restore, report and wipe flows over the backup, sync, auth, file-dialog and
 * repository services, and reports each outcome as a snack on the screen that started it. Each
 * flow first copies the service references into its own frame and keeps a QPointer to the screen.
 * After every wait it checks that pointer before touching the screen, so a closed screen ends the
 * flow silently once its data work is done. Restores and the wipe reload the repository even when
 * the screen is gone. Long synchronous steps follow a short timer wait, so a busy dialog or wait
 * cursor can paint first.
 */
#include "ui/transfer/backup_controller.h"

#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "data/repositories/payment_repository.h"
#include "platform/file_dialogs.h"
#include "services/backup_service.h"
#include "services/document_io.h"
#include "services/sync_service.h"
#include "services/tessar_cloud_auth_service.h"
#include "ui/repository_reload.h"
#include "ui/style/snack.h"
#include "ui/widgets/busy_indicator.h"
#include "ui/widgets/confirm_dialog.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <QCoroTimer>

namespace {

using namespace std::chrono_literals;

// Gives the window a moment to paint a busy state before synchronous work holds it.
QCoro::Task<> letPaint() {
    // A local single-shot timer; co_await resumes on its timeout, so the event loop runs for about
    // 30 ms in between.
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(30ms);
    co_await timer;
}

// Takes the pointer by reference and nulls it. A second call, or a call after the dialog was
// destroyed, returns at once.
void closeBusy(QPointer<BusyDialog>& busy) {
    if (!busy)
        return;
    busy->finish();
    // Deletion is deferred to the event loop; the caller's pointer is cleared on the next line.
    busy->deleteLater();
    busy = nullptr;
}

// A destructive confirmation with its own object name; resolves to the user's answer.
QCoro::Task<bool> confirmEmptyRestore(QWidget* screen) {
    ConfirmDialog::Texts question;
    question.title = QStringLiteral("Boş Yedek");
    question.message = QStringLiteral("Seçilen yedekte hiç ödeme kaydı yok. Geri yüklenirse "
                                      "mevcut tüm ödeme kayıtlarınız silinir. Yine de geri "
                                      "yüklensin mi?");
    question.confirmText = QStringLiteral("Verileri Sil ve Yükle");
    question.destructive = true;
    co_return co_await ConfirmDialog::confirm(screen, question,
                                              QStringLiteral("emptyRestoreDialog"));
}

// Picks one snack from the restore result. Count is -1 when nothing was restored, 0 when no valid
// item was found, and positive otherwise. Example: a settings-sheet restore of 12 items while
// signed in, with a failed push. Then pushTried is true and pushed is false, so the fourth branch
// reports 12 restored along with the sync error.
void showRestoreOutcome(const BackupController::Services& s, QWidget* screen, TransferEntry entry,
                        int count, bool pushTried, bool pushed) {
    const QString number = QString::number(count);
    if (entry == TransferEntry::transferSheet) {
        // The sheet's restore ends silently when nothing was restored.
        if (count == 0)
            Snack::show(screen, QStringLiteral("Geçerli kayıt bulunamadı."), SnackKind::warning);
        else if (count > 0)
            Snack::show(screen, number + QStringLiteral(" adet ödeme kaydı geri yüklendi!"),
                        SnackKind::successDark);
        return;
    }
    // From here on only the settings entries: a failure now gets its own error message.
    if (count < 0) {
        Snack::show(screen, QStringLiteral("Yedek yükleme başarısız!"), SnackKind::error);
    } else if (count == 0) {
        Snack::show(screen,
                    QStringLiteral("Dosya yüklendi ancak içerisinde geçerli ödeme kaydı "
                                   "bulunamadı."),
                    SnackKind::warning);
    } else if (pushed && entry == TransferEntry::settingsCard) {
        Snack::show(screen,
                    number + QStringLiteral(" adet ödeme kaydı yüklendi ve buluta eşitlendi!"),
                    SnackKind::success);
    } else if (pushTried && s.auth.isLoggedIn() && !pushed) {
        // Restored here; only the upload failed. Say so instead of claiming a sync.
        const QString reason = s.sync.errorMessage().value_or(QStringLiteral("Bilinmeyen hata"));
        Snack::show(screen,
                    number +
                        QStringLiteral(" adet ödeme kaydı geri yüklendi; buluta gönderilemedi: ") +
                        reason,
                    SnackKind::warning);
    } else {
        Snack::show(screen,
                    number +
                        QStringLiteral(" adet ödeme kaydı yerel dosyadan başarıyla geri yüklendi!"),
                    SnackKind::success);
    }
}

} // namespace

BackupController::BackupController(BackupService& backup, FileDialogs& dialogs,
                                   PaymentRepository& repository, TessarCloudAuthService& auth,
                                   SyncService& sync)
    : m_services{backup, dialogs, repository, auth, sync} {}

void BackupController::localBackup(QWidget* screen, TransferEntry entry) {
    // The service references are copied before any work, as in every flow here.
    const Services s = m_services;
    QPointer<QWidget> target(screen);
    QString path;
    try {
        // Synchronous; an empty path ends the flow below without a message.
        path = s.backup.createJsonBackup();
    } catch (const std::exception&) {
        // The backup service has logged it; the screen stays as it was.
        return;
    }
    if (path.isEmpty() || !target)
        return;
    // Each entry point has its own wording; the card's message uses Snack's default kind.
    switch (entry) {
    case TransferEntry::transferSheet:
        Snack::show(target, QStringLiteral("Yedek başarıyla kaydedildi: ") + path,
                    SnackKind::successDark);
        break;
    case TransferEntry::settingsSheet:
        Snack::show(target, QStringLiteral("Yerel yedek başarıyla kaydedildi: ") + path,
                    SnackKind::success);
        break;
    case TransferEntry::settingsCard:
        Snack::show(target, QStringLiteral("Yedek kaydedildi ve klasör açıldı: ") + path);
        break;
    }
}

QCoro::Task<> BackupController::cloudBackup(QWidget* screen) {
    const Services s = m_services;
    // Without a signed-in account, the flow stops before any network work.
    if (!s.auth.isLoggedIn()) {
        Snack::show(screen,
                    QStringLiteral("Bulut yedeği için yönetici oturumu açmalısınız. Yerel "
                                   "yedekleme seçeneklerini kullanabilirsiniz."),
                    SnackKind::warning);
        co_return;
    }
    QPointer<QWidget> target(screen);
    Snack::show(screen, QStringLiteral("Bulut yedeği gönderiliyor..."), SnackKind::neutral, 1000);
    // The push is awaited, and the screen may close meanwhile, hence the check below.
    const bool pushed = co_await s.sync.forcePushToCloud();
    if (!target)
        co_return;
    if (pushed)
        Snack::show(target, QStringLiteral("✅ Tüm veriler Tessar Bulutuna başarıyla yedeklendi!"),
                    SnackKind::success);
    else
        Snack::show(target,
                    QStringLiteral("❌ Bulut yedekleme başarısız oldu. İnternet bağlantınızı "
                                   "kontrol edin."),
                    SnackKind::error);
}

// Local first and synchronously, then cloud. The cloud step runs whenever the screen survives the
// local one, even if the local backup failed or wrote nothing.
QCoro::Task<> BackupController::localAndCloudBackup(QWidget* screen) {
    QPointer<QWidget> target(screen);
    localBackup(screen, TransferEntry::settingsSheet);
    if (target)
        co_await cloudBackup(target);
}

QCoro::Task<> BackupController::cloudRestore(QWidget* screen) {
    const Services s = m_services;
    if (!s.auth.isLoggedIn()) {
        Snack::show(screen,
                    QStringLiteral("Buluttan geri yüklemek için yönetici oturumu açmalısınız. "
                                   "Yerel yedek dosyasından yüklemeyi seçebilirsiniz."),
                    SnackKind::warning);
        co_return;
    }
    QPointer<QWidget> target(screen);
    Snack::show(screen, QStringLiteral("Buluttan veriler indiriliyor ve eşitleniyor..."),
                SnackKind::neutral, 1000);
    // A restore here is a sync: cloud records are downloaded and merged rather than replaced by a
    // file.
    const bool synced = co_await s.sync.syncData();
    // Reloaded also when the screen has gone: the repository must not keep the replaced data.
    if (synced)
        reloadLogged(s.repository);
    if (!target)
        co_return;
    if (synced)
        Snack::show(target,
                    QStringLiteral("✅ Bulut verileri başarıyla eşitlendi ve geri yüklendi!"),
                    SnackKind::success);
    else
        Snack::show(target, QStringLiteral("❌ Buluttan geri yükleme başarısız."), SnackKind::error);
}

QCoro::Task<int> BackupController::localRestore(QWidget* screen, TransferEntry entry) {
    const Services s = m_services;
    QPointer<QWidget> target(screen);
    // Both settings entries confirm first and show a busy dialog; the transfer sheet does neither.
    const bool fromSettings = entry != TransferEntry::transferSheet;
    // Synchronous file dialog filtered to json; no path or an empty one counts as cancelled and
    // answers -1.
    const std::optional<QString> path =
        s.dialogs.getOpenFileName(QStringLiteral("Yedek Dosyası Seç"), {QStringLiteral("json")});
    if (!path || path->isEmpty())
        co_return -1;
    QByteArray text;
    try {
        // Read failures are only logged; the screen gets no message for them.
        text = document_io::readFile(*path);
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("Restore read error"), errorText(error));
        co_return -1;
    }
    // Stays null for the transfer sheet, so the later closeBusy calls do nothing there.
    QPointer<BusyDialog> busy;
    if (fromSettings) {
        // The settings page says plainly that every plan on this device is replaced.
        ConfirmDialog::Texts question;
        question.title = QStringLiteral("Yedekten Geri Yükle");
        question.message = QStringLiteral("Bu cihazdaki tüm ödemeler seçilen yedek dosyasındaki "
                                          "verilerle değiştirilecek. Devam edilsin mi?");
        question.confirmText = QStringLiteral("Geri Yükle");
        question.destructive = true;
        // A closed screen short-circuits before the question is asked; a closed screen or a No
        // answers -1.
        if (!target || !co_await ConfirmDialog::confirm(target, question))
            co_return -1;
        busy = new BusyDialog(QStringLiteral("Yedek geri yükleniyor..."), target);
        busy->showNow();
        // Lets the busy dialog paint before restoreBackup blocks the thread.
        co_await letPaint();
    }

    // If restoreBackup throws, result keeps its default-constructed value, and the error is only
    // logged.
    RestoreResult result;
    try {
        result = s.backup.restoreBackup(text);
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("Restore error"), errorText(error));
    }
    if (result.status == RestoreResult::Status::needsEmptyConfirmation) {
        // A backup without plans would empty this device: that needs its own answer.
        closeBusy(busy);
        if (!target || !co_await confirmEmptyRestore(target))
            co_return -1;
        try {
            // The second call passes true, after the user has agreed to empty the device.
            result = s.backup.restoreBackup(text, true);
        } catch (const std::exception& error) {
            logDiagnostic(QStringLiteral("Restore error"), errorText(error));
        }
    }
    // Any status other than restored becomes -1, including a second needsEmptyConfirmation.
    const int count = result.status == RestoreResult::Status::restored ? result.count : -1;
    // The card always pushes, the settings sheet pushes only with an account signed in, and the
    // transfer sheet never does. Example: a card restore while signed out has pushTried true. Its
    // push result cannot meet showRestoreOutcome's signed-in branch, so it ends in either the
    // card's sync message or the plain success message.
    const bool pushTried =
        count >= 0 && (entry == TransferEntry::settingsCard ||
                       (entry == TransferEntry::settingsSheet && s.auth.isLoggedIn()));
    bool pushed = false;
    if (count >= 0) {
        // Reloaded also when the screen has gone: the repository must not keep the replaced
        // data. A failed reload leaves the dashboard's load error with its retry; the restore
        // itself stands.
        reloadLogged(s.repository);
        if (pushTried)
            pushed = co_await s.sync.forcePushToCloud();
    }
    // Closed only after the push, so the busy dialog covers the whole restore.
    closeBusy(busy);
    if (target)
        showRestoreOutcome(s, target, entry, count, pushTried, pushed);
    // The count is returned even when the screen has gone.
    co_return count;
}

QCoro::Task<> BackupController::writeReport(QWidget* screen, ReportKind kind, int year) {
    const Services s = m_services;
    const bool excel = kind == ReportKind::excel;
    QPointer<QWidget> target(screen);
    Snack::show(screen,
                excel ? QStringLiteral("Excel raporu hazırlanıyor...")
                      : QStringLiteral("CSV raporu hazırlanıyor..."),
                SnackKind::neutral, 900);
    // The wait cursor is set before letPaint and restored after the export, whether the export
    // failed or not, since the catch does not rethrow.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    co_await letPaint();
    QString path;
    std::optional<QString> failure;
    try {
        path = excel ? s.backup.exportToExcel(year) : s.backup.exportToCsv(year);
    } catch (const std::exception& error) {
        // The failure text is kept and shown only if the screen still exists.
        failure = errorText(error);
    }
    QApplication::restoreOverrideCursor();
    if (!target)
        co_return;
    if (failure) {
        Snack::show(target,
                    (excel ? QStringLiteral("Excel raporu oluşturulamadı: ")
                           : QStringLiteral("CSV raporu oluşturulamadı: ")) +
                        *failure,
                    SnackKind::error);
        co_return;
    }
    // An empty path with no error ends without a message.
    if (path.isEmpty())
        co_return;
    Snack::show(target,
                (excel ? QStringLiteral("Excel Raporu Kaydedildi: ")
                       : QStringLiteral("CSV Raporu Kaydedildi: ")) +
                    path,
                SnackKind::success);
}

QCoro::Task<> BackupController::wipeAllData(QWidget* screen) {
    const Services s = m_services;
    QPointer<QWidget> target(screen);
    ConfirmDialog::Texts question;
    question.title = QStringLiteral("⚠️ Tüm Verileri ve Bulutu Sıfırla");
    question.message = QStringLiteral(
        "Bu işlem bu cihazdaki ve bağlı Tessar Bulut hesabınızdaki tüm ödemeleri, taksitleri ve "
        "hatırlatıcıları kalıcı olarak SİLECEKTİR.\n\nEmin misiniz?");
    question.confirmText = QStringLiteral("TÜMÜNÜ SİL VE SIFIRLA");
    question.destructive = true;
    // The answer is awaited first and the screen checked afterwards, because the screen may close
    // while the dialog waits.
    if (!co_await ConfirmDialog::confirm(screen, question) || !target)
        co_return;
    QPointer<BusyDialog> busy =
        new BusyDialog(QStringLiteral("Tüm yerel ve bulut verileri sıfırlanıyor..."), target);
    busy->showNow();
    // The busy dialog stays up through the whole wipe and the reload below.
    const bool wiped = co_await s.sync.wipeAllDataLocallyAndOnCloud();
    // The cloud part ran only with an account signed in (the wipe renews the session first).
    const bool cloudWiped = wiped && s.auth.isLoggedIn();
    // Plans and categories (the wipe put the default ones back), without starting the load's
    // upkeep and sync again.
    try {
        s.repository.reloadAfterSync();
    } catch (const std::exception& error) {
        // A failed reload is only logged; the outcome message still follows.
        logDiagnostic(QStringLiteral("PaymentRepository reload error"), errorText(error));
    }
    closeBusy(busy);
    if (!target)
        co_return;
    if (cloudWiped) {
        Snack::show(target,
                    QStringLiteral("Tüm yerel ve bulut verileri başarıyla kalıcı olarak "
                                   "temizlendi."),
                    SnackKind::success);
        co_return;
    }
    if (wiped) {
        Snack::show(target,
                    QStringLiteral("Bu cihazdaki tüm veriler kalıcı olarak temizlendi. Bulut "
                                   "hesabı bağlı olmadığından bulutta bir şey silinmedi."),
                    SnackKind::success);
        co_return;
    }
    // A missing or empty error message falls back to a generic reason.
    QString reason = s.sync.errorMessage().value_or(QString());
    if (reason.isEmpty())
        reason = QStringLiteral("Bilinmeyen hata");
    Snack::show(target,
                QStringLiteral("Yerel veriler temizlendi; bulut sıfırlama uyarısı: ") + reason,
                SnackKind::error);
}
