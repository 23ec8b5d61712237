/*
 * Builds the two bottom sheets of backup and restore choices. A shared builder lays out a title, a
 * muted line and one entry button per choice, then opens them in a bottom sheet. Each button is
 * wired to dismiss the sheet and then run its action. Every action is wrapped by forScreen, so it
 * holds only a guarded pointer to the screen and calls the controller only while that screen
 * exists. The backup sheet has three entries and the restore sheet two; each forwards to a
 * BackupController flow.
 */
#include "ui/transfer/backup_choice_sheets.h"

#include "ui/style/theme_style.h"
#include "ui/transfer/backup_controller.h"
#include "ui/widgets/bottom_sheet.h"
#include "ui/widgets/page_parts.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// A sheet's content: a title, a line and one entry per choice.
struct SheetEntry {
    const char* name;
    const char* icon;
    QString title;
    QString subtitle;
    // Must hold a target: the click handler calls it unconditionally after dismissing the sheet.
    std::function<void()> action;
};

// Builds a parentless content widget and hands it to BottomSheet::open. The buttons exist before
// the sheet does, so their click handlers are connected afterwards. The sheet is the connection
// context, so the handlers are dropped when the sheet is destroyed.
BottomSheet* openChoiceSheet(QWidget* context, const QString& title, const QString& line,
                             const QList<SheetEntry>& entries) {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 18, 20, 20);
    layout->setSpacing(10);
    // Two labels in a fixed order: the title in the title role, then the line in the muted role;
    // word wrap keeps long text within the sheet's width.
    for (auto [text, role] : {std::pair{title, Style::Role::title}, {line, Style::Role::muted}}) {
        auto* label = new QLabel(text, content);
        label->setWordWrap(true);
        Style::setRole(label, role);
        layout->addWidget(label);
    }
    QList<QPushButton*> buttons;
    // Buttons are appended in entry order, so buttons[i] below pairs with entries[i].
    for (const SheetEntry& entry : entries) {
        QPushButton* choice = PageParts::entryButton(QString::fromLatin1(entry.icon), entry.title,
                                                     entry.subtitle, content);
        choice->setObjectName(QString::fromLatin1(entry.name));
        layout->addWidget(choice);
        buttons.append(choice);
    }
    BottomSheet* sheet = BottomSheet::open(context, content);
    for (int i = 0; i < buttons.size(); ++i) {
        QObject::connect(buttons[i], &QPushButton::clicked, sheet,
                         [sheet, action = entries[i].action] {
                             sheet->dismiss();
                             action();
                         });
    }
    // With no entries nothing takes focus; otherwise the first choice gets keyboard focus.
    if (!buttons.isEmpty())
        buttons.first()->setFocus();
    return sheet;
}

// Runs `flow` for the screen when it is still open; the controller goes with it.
std::function<void()> forScreen(QWidget* screen, std::function<void(QWidget*)> flow) {
    // The QPointer becomes null once the screen is destroyed, so a late click does nothing instead
    // of passing a dangling pointer to the flow.
    return [target = QPointer<QWidget>(screen), flow = std::move(flow)] {
        if (target)
            flow(target);
    };
}

} // namespace

namespace BackupChoiceSheets {

// Each action captures the controller by reference; forScreen runs it only while the screen, which
// owns the controller, still exists.
BottomSheet* openBackupSheet(QWidget* screen, BackupController& controller) {
    return openChoiceSheet(
        screen, QStringLiteral("Yedekleme Tercihi"),
        QStringLiteral("Verilerinizi nereye yedeklemek istersiniz?"),
        {{"cloudBackupEntry", "cloud_upload", QStringLiteral("☁️ Tessar Bulut Yedeği"),
          QStringLiteral("Yönetici sunucusuna güvenli şifreli eşitleme"),
          forScreen(screen, [&controller](QWidget* target) { controller.cloudBackup(target); })},
         {"localBackupSheetEntry", "save", QStringLiteral("💾 Yerel Dosya Yedeği"),
          QStringLiteral("JSON dosyası oluşturur; dilediğiniz klasöre kaydeder"),
          forScreen(screen,
                    [&controller](QWidget* target) {
                        // Uses the settings-sheet messages for the saved file.
                        controller.localBackup(target, TransferEntry::settingsSheet);
                    })},
         {"bothBackupEntry", "sync", QStringLiteral("🔄 Hem Bulut Hem Yerel Yedekleme"),
          QStringLiteral("En güvenli seçenek: Hem buluta eşitler hem yerel dosya üretir"),
          forScreen(screen,
                    [&controller](QWidget* target) { controller.localAndCloudBackup(target); })}});
}

// Two entries: the cloud sync and a local JSON file.
BottomSheet* openRestoreSheet(QWidget* screen, BackupController& controller) {
    return openChoiceSheet(
        screen, QStringLiteral("Yedekten Yükleme / Geri Yükle"),
        QStringLiteral("Verileri hangi kaynaktan yüklemek istersiniz?"),
        {{"cloudRestoreEntry", "cloud_download",
          QStringLiteral("☁️ Tessar Buluttan Geri Yükle / Eşitle"),
          QStringLiteral("Buluttaki en güncel kayıtları indirip yerel ile birleştirir"),
          forScreen(screen, [&controller](QWidget* target) { controller.cloudRestore(target); })},
         {"localRestoreSheetEntry", "folder_open",
          QStringLiteral("📂 Yerel / Drive Dosyasından Yükle"),
          QStringLiteral("Daha önce kaydedilen JSON yedek dosyasını içe aktarır"),
          forScreen(screen, [&controller](QWidget* target) {
              // With settingsSheet the restore asks for confirmation and shows a busy dialog, and
              // pushes to the cloud only when an account is signed in.
              controller.localRestore(target, TransferEntry::settingsSheet);
          })}});
}

} // namespace BackupChoiceSheets
