/*
 * Shows the new-version dialog and runs the download, verify and install steps behind a progress
 * dialog. showUpdateDialog lets only one dialog be open at a time, using the service's
 * dialog-showing flag, which is cleared when the dialog finishes. "Now" closes it and starts
 * runInPlaceUpdate. That coroutine ends in one of four ways: it quits the program when an
 * installer started, shows a success message for a package manager, opens a manual-install dialog,
 * or shows a red message on an exception. UpdateProgressDialog refuses every close until finish()
 * is called.
 */
#include "ui/update/update_dialog.h"

#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "core/utils/number_format.h"
#include "services/update_service.h"
#include "ui/style/colors.h"
#include "ui/style/icons.h"
#include "ui/style/snack.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/action_confirm_dialog.h"
#include "ui/widgets/form_widgets.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <QCoroTimer>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// Parents the dialog to the context's top-level window so the window-modal dialog covers the whole
// window; a null context gives a parentless dialog.
QWidget* dialogParent(QWidget* context) {
    return context ? context->window() : nullptr;
}

// Comfortable on a wide window, still inside a narrow (380 px) one.
int dialogWidth(QWidget* parent, int preferred) {
    if (!parent)
        return preferred;
    // Keeps 12 px free on each side, within 300 and preferred. A 380 px parent with preferred 520
    // gives 356; a 1000 px parent gives 520; a 250 px parent gives 300. Every preferred value
    // passed here is at least 300, which std::clamp needs.
    return std::clamp(parent->width() - 24, 300, preferred);
}

QLabel* wrappedLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// Nothing took the verified package: its path and the command that installs it.
void showManualInstall(QWidget* context, const QString& packagePath, const QString& command) {
    auto* dialog = new QDialog(dialogParent(context));
    dialog->setObjectName(QStringLiteral("updateManualInstallDialog"));
    dialog->setWindowTitle(QStringLiteral("Güncelleme Hazır"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumWidth(dialogWidth(dialog->parentWidget(), 520));
    dialog->setMaximumWidth(dialogWidth(dialog->parentWidget(), 640));
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(10);
    layout->addLayout(FormWidgets::dialogTitleRow(dialog, QStringLiteral("verified"),
                                                  QStringLiteral("Güncelleme Hazır")));
    layout->addWidget(wrappedLabel(
        QStringLiteral("Paket indirildi ve yayıncı imzası doğrulandı:\n") + packagePath, dialog));
    auto* hint =
        wrappedLabel(QStringLiteral("Kurmak için uçbirimde şu komutu çalıştırın:"), dialog);
    Style::setRole(hint, Style::Role::muted);
    layout->addWidget(hint);
    // Read-only, so the command can be selected and copied but not edited; cursor 0 shows the
    // start of a long command.
    auto* line = new QLineEdit(command, dialog);
    line->setObjectName(QStringLiteral("updateInstallCommand"));
    line->setReadOnly(true);
    line->setCursorPosition(0);
    layout->addWidget(line);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* copy = makeFlatButton(QStringLiteral("Komutu Kopyala"), dialog);
    QPushButton* close = makeFilledButton(QStringLiteral("Tamam"), "success", dialog);
    close->setDefault(true);
    buttons->addWidget(copy);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    QObject::connect(copy, &QPushButton::clicked, dialog,
                     [command] { QApplication::clipboard()->setText(command); });
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    // open() shows it window-modal and returns at once; WA_DeleteOnClose frees it when it closes.
    dialog->open();
}

QCoro::Task<> runInPlaceUpdate(QPointer<QWidget> context, UpdateService* service,
                               QString downloadUrl) {
    // Guarded because the dialog deletes itself on close and can also go with its parent window;
    // every later use checks for null.
    QPointer<UpdateProgressDialog> dialog = new UpdateProgressDialog(dialogParent(context));
    dialog->open();
    try {
        // Named, not a temporary: GCC 12 destroys temporaries of a co_await twice.
        const UpdateService::ProgressHandler showPercent = [dialog](int percent) {
            if (dialog)
                dialog->setPercent(percent);
        };
        // A failed download or verification throws and leads to the catch below, which skips the
        // install.
        const QString package = co_await service->downloadVerifiedPackage(downloadUrl, showPercent);
        if (dialog) {
            dialog->setStatus(
                service->installerEndsProgram()
                    ? QStringLiteral("Güncelleme kuruluyor, program yeniden başlatılıyor...")
                    : QStringLiteral("Paket doğrulandı, kurulum başlatılıyor..."));
            dialog->setPercent(100);
        }
        // Keeps the full bar and the new status on screen for 600 ms before the package is handed
        // off.
        co_await QCoro::sleepFor(600ms);
        const InstallHandOff handOff = co_await service->installPackage(package);
        // A started installer takes over, so the program quits with code 0 without finishing the
        // progress dialog.
        if (handOff.kind == InstallHandOff::Kind::installerStarted) {
            QApplication::exit(0);
            co_return;
        }
        // For the other hand-offs, the progress dialog closes first; a message follows only if the
        // context still exists.
        if (dialog)
            dialog->finish();
        if (handOff.kind == InstallHandOff::Kind::packageManager && context)
            Snack::show(
                context,
                QStringLiteral("Güncelleme paketi doğrulandı ve paket yükleyiciye verildi."),
                SnackKind::success);
        else if (handOff.kind == InstallHandOff::Kind::manual && context)
            showManualInstall(context, package, handOff.command);
    } catch (const std::exception& error) {
        // Only std::exception is caught here: the error is logged, the progress dialog closed, and
        // the red message shown when a context remains.
        logDiagnostic(QStringLiteral("Otomatik güncelleme indirme hatası"), errorText(error));
        if (dialog)
            dialog->finish();
        if (context)
            Snack::show(context, QStringLiteral("Güncelleme indirilemedi: ") + errorText(error),
                        SnackKind::error);
    }
}

} // namespace

void showUpdateDialog(QWidget* context, UpdateService& service, const UpdateInfo& info) {
    // A second call while a dialog is open returns silently; the flag is set before anything is
    // built.
    if (service.isDialogShowing())
        return;
    service.setDialogShowing(true);

    auto* dialog = new QDialog(dialogParent(context));
    dialog->setObjectName(QStringLiteral("updateDialog"));
    dialog->setWindowTitle(QStringLiteral("Yeni Sürüm Mevcut!"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumWidth(dialogWidth(dialog->parentWidget(), 420));
    dialog->setMaximumWidth(dialogWidth(dialog->parentWidget(), 520));
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    layout->addLayout(FormWidgets::dialogTitleRow(dialog, QStringLiteral("system_update"),
                                                  QStringLiteral("Yeni Sürüm Mevcut!")));
    auto* versions = new QLabel(QStringLiteral("Mevcut: v") + info.currentVersion +
                                    QStringLiteral(" ➔ Yeni: v") + info.latestVersion,
                                dialog);
    versions->setObjectName(QStringLiteral("updateVersions"));
    versions->setWordWrap(true);
    Style::setRole(versions, Style::Role::successBox);
    layout->addWidget(versions);
    layout->addWidget(
        wrappedLabel(QStringLiteral("Kavrel için yeni özellikler, güvenlik "
                                    "iyileştirmeleri ve performans güncellemeleri yayınlandı."),
                     dialog));
    auto* hint = wrappedLabel(
        QStringLiteral("Şimdi güncelleyerek en son özelliklerden hemen yararlanabilirsiniz."),
        dialog);
    Style::setRole(hint, Style::Role::muted);
    layout->addWidget(hint);

    QPushButton* later = makeFlatButton(QStringLiteral("Daha Sonra"), dialog);
    later->setObjectName(QStringLiteral("updateLaterButton"));
    QPushButton* now = makeFilledButton(QStringLiteral("ŞİMDİ GÜNCELLE"), "success", dialog);
    now->setObjectName(QStringLiteral("updateNowButton"));
    now->setIcon(Icons::icon(QStringLiteral("download"), AppColors::onFill));
    now->setDefault(true);
    // Side by side when there is room, else stacked with the main action on top.
    if (dialogWidth(dialog->parentWidget(), 420) >= 400) {
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(later);
        buttons->addWidget(now);
        layout->addLayout(buttons);
    } else {
        layout->setContentsMargins(16, 16, 16, 12);
        layout->addWidget(now);
        layout->addWidget(later);
    }

    UpdateService* target = &service;
    // finished fires on accept, on reject and on Escape, so every way out clears the flag. With
    // the service as the context, the connection goes when the service does.
    QObject::connect(dialog, &QDialog::finished, target,
                     [target] { target->setDialogShowing(false); });
    // Postpones this version before rejecting, and the reject's finished signal clears the flag.
    QObject::connect(later, &QPushButton::clicked, dialog, [dialog, target, info] {
        target->postpone(info.latestVersion);
        dialog->reject();
    });
    QPointer<QWidget> screen(context);
    // Accepting first closes this dialog and clears the flag before the progress dialog opens; the
    // guarded screen may already be null when the update reports.
    QObject::connect(now, &QPushButton::clicked, dialog, [dialog, target, info, screen] {
        dialog->accept();
        performInPlaceUpdate(screen, *target, info.downloadUrl);
    });
    dialog->open();
}

void performInPlaceUpdate(QWidget* context, UpdateService& service, const QString& downloadUrl) {
    // The task is not awaited: the update goes on after this returns, and the coroutine shows its
    // own outcome.
    runInPlaceUpdate(QPointer<QWidget>(context), &service, downloadUrl);
}

UpdateProgressDialog::UpdateProgressDialog(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("updateProgressDialog"));
    setWindowTitle(QStringLiteral("Otomatik Güncelleniyor"));
    // CustomizeWindowHint lets the removed close and help buttons stay off the title bar.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                   ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(dialogWidth(parent, 380));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    layout->addLayout(FormWidgets::dialogTitleRow(this, QStringLiteral("download"),
                                                  QStringLiteral("Otomatik Güncelleniyor")));
    m_status = wrappedLabel(QStringLiteral("Güncelleme paketi indiriliyor..."), this);
    m_status->setObjectName(QStringLiteral("updateProgressStatus"));
    layout->addWidget(m_status);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("updateProgressBar"));
    m_bar->setTextVisible(false);
    layout->addWidget(m_bar);
    m_percentText = new QLabel(this);
    m_percentText->setObjectName(QStringLiteral("updateProgressPercent"));
    Style::setRole(m_percentText, Style::Role::caption);
    layout->addWidget(m_percentText, 0, Qt::AlignRight);
    // m_percent starts at -1, so this first call is not skipped by the equality check and puts the
    // bar into its busy state.
    setPercent(0);
}

void UpdateProgressDialog::setStatus(const QString& text) {
    m_status->setText(text);
}

QString UpdateProgressDialog::status() const {
    return m_status->text();
}

void UpdateProgressDialog::setPercent(int percent) {
    // Out-of-range input is clamped, so 130 shows as 100; a repeat of the shown value changes
    // nothing.
    percent = std::clamp(percent, 0, 100);
    if (percent == m_percent)
        return;
    m_percent = percent;
    // Busy bar until the first share of a known size arrives.
    if (percent == 0)
        m_bar->setRange(0, 0);
    else
        m_bar->setRange(0, 100);
    m_bar->setValue(percent);
    m_percentText->setText(NumberFormat::percent(percent, 0) + QStringLiteral(" Tamamlandı"));
}

void UpdateProgressDialog::finish() {
    // The flag is set before close() so closeEvent lets this close through; WA_DeleteOnClose then
    // deletes the dialog.
    m_finished = true;
    close();
}

void UpdateProgressDialog::reject() {
    // Escape calls reject; until finish() it does nothing.
    if (m_finished)
        QDialog::reject();
}

void UpdateProgressDialog::closeEvent(QCloseEvent* event) {
    // The window's close button and the system close land here and are ignored while the update
    // runs.
    if (!m_finished) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
