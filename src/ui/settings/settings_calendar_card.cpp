/*
 * Builds the settings card that puts payment due dates into a calendar file through
 * CalendarFileService, either as a one-time export to a path picked in a save dialog or as a file
 * kept rewritten in a chosen folder. The constructor wires the export button, the switch and the
 * folder button to exportOnce, setKeepUpdated and changeFolder. It also listens to the service's
 * fileWritten and writeFailed signals, which clear or store m_failure. refresh is the one place
 * that matches the widgets to the service's state. Each action ends in refresh, so the switch does
 * not drift from m_calendar.isEnabled().
 */
#include "ui/settings/settings_calendar_card.h"

#include "core/utils/clock.h"
#include "core/utils/errors.h"
#include "platform/file_dialogs.h"
#include "services/calendar_file_service.h"
#include "ui/style/icons.h"
#include "ui/style/snack.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/form_widgets.h"
#include "ui/widgets/toggle_switch.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Writing the calendar of thousands of plans takes a moment: the pointer says so.
class WaitCursor {
public:
    // RAII guard: the constructor pushes the wait cursor and the destructor pops it, so the cursor
    // comes back even when the write throws and the catch block runs.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // Copying is deleted because each copy's destructor would pop one more override cursor than
    // was pushed.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

SettingsCalendarCard::SettingsCalendarCard(CalendarFileService& calendar, FileDialogs& dialogs,
                                           QWidget* parent)
    : QFrame(parent)
    , m_calendar(calendar)
    , m_dialogs(dialogs) {
    setObjectName(QStringLiteral("calendarCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QFrame* card =
        FormWidgets::card(this, QStringLiteral("Takvim Dosyası (.ics)"), QStringLiteral("event"));
    outer->addWidget(card);
    QVBoxLayout* layout = FormWidgets::cardLayout(card);
    auto* text = new QLabel(QStringLiteral("Ödeme tarihlerinizi kullandığınız takvim programında "
                                           "(GNOME Takvim, Thunderbird, telefon) görün; "
                                           "hatırlatmalar takvim alarmı olarak gelir."),
                            card);
    text->setWordWrap(true);
    Style::setRole(text, Style::Role::muted);
    layout->addWidget(text);

    m_export = new QPushButton(QStringLiteral("Takvime Aktar (.ics)"), card);
    m_export->setObjectName(QStringLiteral("calendarExportButton"));
    m_export->setCursor(Qt::PointingHandCursor);
    m_export->setIcon(Icons::icon(QStringLiteral("event"), QPalette::Link));
    Style::setRole(m_export, Style::Role::outlineButton);
    connect(m_export, &QPushButton::clicked, this, &SettingsCalendarCard::exportOnce);
    layout->addWidget(m_export);

    m_keep = new SwitchRow(QStringLiteral("Değişiklikte takvim dosyasını güncelle"),
                           QStringLiteral("Seçtiğiniz klasördeki (ör. eşitlenen bir klasör) "
                                          "takvim dosyası her değişiklikte yeniden yazılır."),
                           card);
    m_keep->setObjectName(QStringLiteral("calendarKeepUpdatedSwitch"));
    // A toggle only asks for a change. setKeepUpdated always ends in refresh, which puts the
    // switch back to the service's real state when the folder dialog is cancelled or enabling
    // fails.
    connect(m_keep, &SwitchRow::toggled, this, &SettingsCalendarCard::setKeepUpdated);
    layout->addWidget(m_keep);
    m_status = new QLabel(card);
    m_status->setObjectName(QStringLiteral("calendarStatus"));
    // Plain text keeps a failure reason from being read as rich-text markup.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    // Selectable so the user can copy the file path or the error out of the label.
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_status);
    m_folder = new QPushButton(QStringLiteral("Klasörü Değiştir"), card);
    m_folder->setObjectName(QStringLiteral("calendarFolderButton"));
    m_folder->setCursor(Qt::PointingHandCursor);
    Style::setRole(m_folder, Style::Role::textButton);
    connect(m_folder, &QPushButton::clicked, this, &SettingsCalendarCard::changeFolder);
    layout->addWidget(m_folder, 0, Qt::AlignLeft);

    // A successful write clears the stored failure, so the status line goes back to showing the
    // file path.
    connect(&m_calendar, &CalendarFileService::fileWritten, this, [this] {
        m_failure.clear();
        refresh();
    });
    // The reason is kept in m_failure rather than shown once, so every later refresh keeps showing
    // it until the next successful write.
    connect(&m_calendar, &CalendarFileService::writeFailed, this, [this](const QString& reason) {
        m_failure = reason;
        refresh();
    });
    // Initial match with the service; without it the switch would show off even when rewriting is
    // already enabled.
    refresh();
}

QString SettingsCalendarCard::statusText() const {
    return m_status->text();
}

// When rewriting is off, the folder button and status line are hidden and their text is left as it
// was. When it is on, a stored failure takes priority over the path, and the style role switches
// between errorText and caption to match.
void SettingsCalendarCard::refresh() {
    const bool on = m_calendar.isEnabled();
    m_keep->setChecked(on);
    m_folder->setVisible(on);
    m_status->setVisible(on);
    if (!on)
        return;
    if (!m_failure.isEmpty()) {
        m_status->setText(QStringLiteral("Takvim dosyası yazılamadı: ") + m_failure);
        Style::setRole(m_status, Style::Role::errorText);
    } else {
        m_status->setText(QStringLiteral("Dosya: ") +
                          QDir::toNativeSeparators(m_calendar.filePath()));
        Style::setRole(m_status, Style::Role::caption);
    }
}

// Independent of the keep-updated setting: it writes once to the chosen path and reports through a
// snack, not the status line. A cancelled dialog (nullopt) or an empty path does nothing.
void SettingsCalendarCard::exportOnce() {
    const std::optional<QString> path = m_dialogs.getSaveFileName(
        QStringLiteral("Takvim Dosyasını Kaydet"), QString::fromLatin1(calendar_export::kFileName),
        QStringLiteral("ics"));
    if (!path || path->isEmpty())
        return;
    try {
        const WaitCursor wait;
        // The WaitCursor lives only inside the try block, so the cursor is restored before either
        // snack appears.
        m_calendar.exportTo(*path);
    } catch (const std::exception& error) {
        Snack::show(this, QStringLiteral("Takvim dosyası yazılamadı: ") + errorText(error),
                    SnackKind::error);
        return;
    }
    Snack::show(this,
                QStringLiteral("Takvim dosyası kaydedildi: ") + QDir::toNativeSeparators(*path),
                SnackKind::success);
}

// On success the message reads the file path back from the service after enable, rather than
// reusing the folder string.
bool SettingsCalendarCard::chooseFolderAndEnable() {
    const std::optional<QString> folder =
        m_dialogs.getExistingDirectory(QStringLiteral("Takvim Dosyasının Klasörünü Seçin"));
    if (!folder || folder->isEmpty())
        return false;
    try {
        const WaitCursor wait;
        // If enable throws, the error goes to a snack and false is returned; the service's enabled
        // state is whatever enable left it as.
        m_calendar.enable(*folder);
    } catch (const std::exception& error) {
        Snack::show(this, QStringLiteral("Takvim dosyası yazılamadı: ") + errorText(error),
                    SnackKind::error);
        return false;
    }
    Snack::show(this,
                QStringLiteral("Takvim dosyası her değişiklikte güncellenecek: ") +
                    QDir::toNativeSeparators(m_calendar.filePath()),
                SnackKind::success);
    return true;
}

// Turning on goes through the folder dialog. Its boolean result is ignored because refresh reads
// the outcome straight from the service.
void SettingsCalendarCard::setKeepUpdated(bool on) {
    if (on)
        chooseFolderAndEnable();
    else
        m_calendar.disable();
    refresh();
}

// Reuses the enable path with a new folder. On cancel, enable is never called, so the old folder
// stays and refresh shows it unchanged.
void SettingsCalendarCard::changeFolder() {
    chooseFolderAndEnable();
    refresh();
}
