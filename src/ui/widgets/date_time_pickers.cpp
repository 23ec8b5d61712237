/*
 * Implements modal date and time pickers as stack-allocated QDialogs run with exec(); each returns
 * nullopt when cancelled. Before building any UI, each picker checks for a preset answer stored by
 * setNextDate or setNextTime, and one call consumes it. Both pickers share the same Tamam/İptal
 * button box and placeBeside(), which positions the dialog next to the anchor. The date picker
 * limits the calendar to first and last and opens on clampDate's result. The time picker defaults
 * to 09:00 and replaces the spin box's own arrows with icon-font step buttons.
 */
#include "ui/widgets/date_time_pickers.h"

#include "ui/style/icons.h"
#include "ui/style/theme_style.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The outer optional says whether a preset is waiting; the inner one is the answer itself, where
// nullopt plays a cancel.
std::optional<std::optional<QDate>> g_nextDate;
std::optional<std::optional<QTime>> g_nextTime;

const QLocale kTurkish(QLocale::Turkish, QLocale::Turkey);
constexpr int kAnchorGap = 4;

QDialogButtonBox* buttons(QDialog& dialog) {
    auto* box = new QDialogButtonBox(&dialog);
    auto* cancel = box->addButton(QStringLiteral("İptal"), QDialogButtonBox::RejectRole);
    auto* ok = box->addButton(QStringLiteral("Tamam"), QDialogButtonBox::AcceptRole);
    Style::setRole(cancel, Style::Role::textButton);
    Style::setRole(ok, Style::Role::primaryButton);
    // Ties the button roles to accept and reject, which decides what exec() returns.
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return box;
}

// Below the anchor, left edges aligned; above it when the screen has no room below; always
// inside the screen.
void placeBeside(QDialog& dialog, QWidget* anchor) {
    if (!anchor)
        return;
    // adjustSize runs first so the size reflects the finished layout; sizeHint covers a frame
    // geometry that is still smaller before the dialog is shown.
    dialog.adjustSize();
    const QSize size = dialog.frameGeometry().size().expandedTo(dialog.sizeHint());
    const QPoint below = anchor->mapToGlobal(QPoint(0, anchor->height() + kAnchorGap));
    QPoint place = below;
    const QScreen* screen = anchor->screen();
    if (screen) {
        const QRect room = screen->availableGeometry();
        // The dialog flips above only when its bottom would pass the usable area. The upper
        // position is held at the top of that area, so a very tall dialog can still cover the
        // anchor.
        if (below.y() + size.height() > room.bottom()) {
            const int above = anchor->mapToGlobal(QPoint(0, 0)).y() - kAnchorGap - size.height();
            place.setY(std::max(room.top(), above));
        }
        // The max keeps the upper bound at or above the lower one, which std::clamp requires, even
        // for a dialog wider than the screen. Example: area 0–1919, width 400, x 1700 gives 1519.
        place.setX(
            std::clamp(place.x(), room.left(), std::max(room.left(), room.right() - size.width())));
    }
    dialog.move(place);
}

QToolButton* stepButton(const QString& glyph, const QString& name, const QString& toolTip,
                        QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setFont(Icons::font(22));
    button->setText(glyph);
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    button->setAutoRaise(true);
    // Holding a button keeps stepping. NoFocus keeps focus in the time edit, so the section under
    // its cursor stays the one stepped.
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

namespace DateTimePickers {

void setNextDate(std::optional<QDate> date) {
    g_nextDate = date;
}

void setNextTime(std::optional<QTime> time) {
    g_nextTime = time;
}

QDate clampDate(QDate initial, QDate first, QDate last) {
    // An invalid initial starts from first. Each bound applies only when it is valid.
    if (!initial.isValid())
        initial = first;
    if (first.isValid() && initial < first)
        return first;
    if (last.isValid() && initial > last)
        return last;
    return initial;
}

std::optional<QDate> pickDate(QWidget* anchor, QDate initial, QDate first, QDate last) {
    if (g_nextDate) {
        auto answer = *g_nextDate;
        // Reset, so the preset answers just this one call.
        g_nextDate.reset();
        return answer;
    }
    // Owned by the window, not the field: a field's own style sheet would reach the dialog.
    QDialog dialog(anchor ? anchor->window() : nullptr);
    dialog.setObjectName(QStringLiteral("datePicker"));
    dialog.setWindowTitle(QStringLiteral("Tarih Seçin"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* calendar = new QCalendarWidget(&dialog);
    calendar->setLocale(kTurkish);
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    if (first.isValid())
        calendar->setMinimumDate(first);
    if (last.isValid())
        calendar->setMaximumDate(last);
    calendar->setSelectedDate(clampDate(initial, first, last));
    // The month buttons in the navigation bar's text colour, not the icon theme's arrows.
    const std::pair<const char*, const char*> monthButtons[] = {
        {"qt_calendar_prevmonth", "chevron_left"}, {"qt_calendar_nextmonth", "chevron_right"}};
    for (const auto& [name, glyph] : monthButtons) {
        // Looked up by Qt's internal object names; a button that is not found is skipped.
        if (auto* button = calendar->findChild<QToolButton*>(QString::fromLatin1(name))) {
            button->setIcon(Icons::icon(QString::fromLatin1(glyph), QPalette::HighlightedText));
            button->setIconSize(QSize(22, 22));
        }
    }
    layout->addWidget(calendar);
    layout->addWidget(buttons(dialog));
    // Activating a day, by double-click or Enter, accepts at once without Tamam.
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    placeBeside(dialog, anchor);
    // Any rejection, including Escape or the close button, gives nullopt.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return calendar->selectedDate();
}

std::optional<QTime> pickTime(QWidget* anchor, QTime initial) {
    if (g_nextTime) {
        auto answer = *g_nextTime;
        g_nextTime.reset();
        return answer;
    }
    // Owned by the window, not the field: a field's own style sheet would reach the dialog.
    QDialog dialog(anchor ? anchor->window() : nullptr);
    dialog.setObjectName(QStringLiteral("timePicker"));
    dialog.setWindowTitle(QStringLiteral("Saat Seçin"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* row = new QHBoxLayout;
    // An invalid initial time opens on 09:00.
    auto* edit = new QTimeEdit(initial.isValid() ? initial : QTime(9, 0), &dialog);
    edit->setLocale(kTurkish);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    edit->setMinimumHeight(44);
    // The style sheet leaves the box's own step buttons blank: arrows of the icon font instead,
    // stepping the part (hour or minute) the cursor is in.
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    row->addWidget(edit, 1);
    auto* steps = new QVBoxLayout;
    steps->setSpacing(0);
    QToolButton* up = stepButton(QStringLiteral("keyboard_arrow_up"), QStringLiteral("timeStepUp"),
                                 QStringLiteral("Artır"), &dialog);
    QToolButton* down =
        stepButton(QStringLiteral("keyboard_arrow_down"), QStringLiteral("timeStepDown"),
                   QStringLiteral("Azalt"), &dialog);
    // stepUp and stepDown change whichever section, hour or minute, holds the edit's cursor.
    QObject::connect(up, &QToolButton::clicked, edit, &QTimeEdit::stepUp);
    QObject::connect(down, &QToolButton::clicked, edit, &QTimeEdit::stepDown);
    steps->addWidget(up);
    steps->addWidget(down);
    row->addLayout(steps);
    layout->addLayout(row);
    layout->addWidget(buttons(dialog));
    placeBeside(dialog, anchor);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return edit->time();
}

} // namespace DateTimePickers
