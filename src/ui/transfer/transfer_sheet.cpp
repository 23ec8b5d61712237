/*
 * Builds the transfer options bottom sheet: a header, a note, one row each for backup, restore and
 * settings, and a cloud login link. Each click first dismisses the sheet through a shared guarded
 * reference and then runs its action. An unset action leaves its entry disabled, with a tooltip.
 */
#include "ui/transfer/transfer_sheet.h"

#include "ui/style/icons.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/bottom_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// One option: a title and a line under it; the whole row is the button.
QPushButton* optionRow(const QString& name, const QString& title, const QString& line, bool enabled,
                       QWidget* parent) {
    // The row is a button with its own vertical layout of two labels, so its title and the wrapped
    // line under it both belong to one clickable area.
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(60);
    button->setAccessibleName(title);
    auto* layout = new QVBoxLayout(button);
    layout->setContentsMargins(14, 8, 14, 8);
    layout->setSpacing(2);
    auto* titleLabel = new QLabel(title, button);
    titleLabel->setObjectName(QStringLiteral("optionTitle"));
    Style::setRole(titleLabel, Style::Role::strong);
    auto* lineLabel = new QLabel(line, button);
    lineLabel->setWordWrap(true);
    Style::setRole(lineLabel, Style::Role::caption);
    layout->addWidget(titleLabel);
    layout->addWidget(lineLabel);
    // The labels let mouse events through to the button; otherwise a press on the text would land
    // on the label and the row would not click.
    for (QLabel* label : {titleLabel, lineLabel})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    button->setEnabled(enabled);
    if (!enabled)
        button->setToolTip(QStringLiteral("Bu sürümde henüz kullanılamıyor."));
    Style::setRole(button, Style::Role::entryButton);
    // Replaces the 60 px minimum with the layout's height hint, so the row is as tall as its title
    // and wrapped line need.
    button->setMinimumHeight(layout->sizeHint().height());
    return button;
}

} // namespace

BottomSheet* TransferSheet::showTransferOptionsModal(QWidget* context,
                                                     const TransferActions& actions) {
    auto* panel = new QWidget;
    auto* content = new QVBoxLayout(panel);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(10);
    // Set once the sheet is open; every entry closes it before it acts.
    auto sheetRef = std::make_shared<QPointer<BottomSheet>>();
    const auto leave = [sheetRef] {
        // Null before the sheet is assigned, when BottomSheet::open gave nothing, or after the
        // sheet was destroyed; dismiss is then skipped.
        if (*sheetRef)
            (*sheetRef)->dismiss();
    };

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* icon = new QLabel(panel);
    Icons::setGlyph(icon, QStringLiteral("sync"), 30);
    Style::setTone(icon, "primary");
    header->addWidget(icon);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("Cihazlar Arası Aktarım & Yedek"), panel);
    Style::setRole(title, Style::Role::heading);
    auto* secure = new QLabel(QStringLiteral("%100 Gizli, Güvenli ve Yerel"), panel);
    Style::setRole(secure, Style::Role::successText);
    titles->addWidget(title);
    titles->addWidget(secure);
    header->addLayout(titles, 1);
    content->addLayout(header);

    auto* note = new QLabel(
        QStringLiteral("Finansal kayıtlarınız yabancı sunucularda depolanmaz. Verilerinizi bir "
                       "yedek dosyası (.json) ile diğer cihazlarınıza anında aktarabilirsiniz."),
        panel);
    note->setWordWrap(true);
    Style::setRole(note, Style::Role::muted);
    content->addWidget(note);
    auto* line = new QFrame(panel);
    Style::setRole(line, Style::Role::divider);
    line->setFixedHeight(1);
    content->addWidget(line);

    struct Option {
        const char* name;
        QString title;
        QString line;
        std::function<void()> action;
    };
    // An entry is enabled exactly when its std::function is set; here actions.openSettings decides
    // the settings row.
    const Option options[] = {
        {"backupOption", QStringLiteral("💾 Yedek Oluştur (Dosya)"),
         QStringLiteral(
             "Verileri bir .json dosyasına yazar; dosyayı dilediğiniz yere taşıyabilirsiniz"),
         actions.backup},
        {"restoreOption", QStringLiteral("📂 Yedekten Geri Yükle (.json)"),
         QStringLiteral("Daha önce aldığınız yedeği seçip içeri aktarır"), actions.restore},
        {"settingsOption", QStringLiteral("⚙️ Detaylı Yedekleme & Ayarlar"),
         QStringLiteral("Tüm yedekleme, tema ve güvenlik ayarlarını aç"), actions.openSettings},
    };
    for (const Option& option : options) {
        QPushButton* row = optionRow(QString::fromLatin1(option.name), option.title, option.line,
                                     bool(option.action), panel);
        // Copied into a local so the lambda holds its own std::function rather than a reference
        // into the options array, which ends with this function.
        const auto action = option.action;
        // With panel as the context, the connection goes away with the panel. The sheet is
        // dismissed before the action runs, so an action that opens a dialog does so with the
        // sheet already closing.
        QObject::connect(row, &QPushButton::clicked, panel, [leave, action] {
            leave();
            action();
        });
        content->addWidget(row);
    }

    auto* admin = new QPushButton(QStringLiteral("Bulut Hesabıyla Giriş"), panel);
    admin->setObjectName(QStringLiteral("cloudLoginOption"));
    admin->setIcon(Icons::icon(QStringLiteral("admin_panel_settings"), QPalette::PlaceholderText));
    admin->setCursor(Qt::PointingHandCursor);
    // Follows the same rule as the option rows: no cloudLogin action means a disabled link with
    // the same tooltip.
    admin->setEnabled(bool(actions.cloudLogin));
    if (!actions.cloudLogin)
        admin->setToolTip(QStringLiteral("Bu sürümde henüz kullanılamıyor."));
    Style::setRole(admin, Style::Role::linkButton);
    const auto login = actions.cloudLogin;
    QObject::connect(admin, &QPushButton::clicked, panel, [leave, login] {
        leave();
        login();
    });
    content->addWidget(admin, 0, Qt::AlignHCenter);
    // open may return null; the name is then skipped, and sheetRef stays null so leave does
    // nothing.
    BottomSheet* sheet = BottomSheet::open(context, panel);
    if (sheet)
        sheet->setObjectName(QStringLiteral("transferSheet"));
    *sheetRef = sheet;
    return sheet;
}
