/*
 * Builds the calendar tab: a month bar and day grid, next to or above a list of the selected day's
 * instalments and all of the shown month's instalments. The screen keeps only the shown month and
 * the selected day. Every navigation step sets one or both and calls refresh, which rebuilds a
 * CalendarMonth from the repository and passes it to the grid, the labels and the list model.
 * Repository changes also call refresh, and theme changes call applyTheme. resizeEvent switches
 * between a wide side-by-side layout and a narrow stacked one, and the list rows depend on which
 * is active. Clicking a row, or pressing Space on it, either flips the instalment's paid state
 * through the repository or opens the item's detail screen.
 */
#include "ui/calendar/calendar_timeline_screen.h"

#include "core/theme/theme_provider.h"
#include "core/utils/clock.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "data/repositories/expense_analysis.h"
#include "data/repositories/payment_repository.h"
#include "ui/calendar/calendar_list.h"
#include "ui/payment/payment_display.h"
#include "ui/payment/payment_navigation.h"
#include "ui/style/icons.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/month_grid.h"
#include "ui/widgets/screen_header.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QToolButton>

namespace {

// A one-pixel line whose colour comes from the divider style role. Here it separates the calendar
// and list panels in the narrow layout.
QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    Style::setRole(line, Style::Role::divider);
    return line;
}

// Creates a label styled by role. The object name is set only when name is non-null, so the label
// can then be found by that name.
QLabel* roleLabel(const char* role, QWidget* parent, const char* name = nullptr) {
    auto* label = new QLabel(parent);
    Style::setRole(label, role);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Space on a payment row toggles its paid state, as the toggle button does for the mouse.
class RowKeys : public QObject {
public:
    // Parented to the list, so the filter is deleted with it. The screen pointer is not owned.
    RowKeys(CalendarTimelineScreen* screen, QListView* list)
        : QObject(list)
        , m_screen(screen)
        , m_list(list) {}

    // Space is consumed only when the list has a current index, which it can have even though
    // selection is off. Otherwise the key goes on to the list's normal handling. toggleRow itself
    // ignores headings, dividers and empty rows.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
            m_list->currentIndex().isValid()) {
            m_screen->toggleRow(m_list->currentIndex().row());
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CalendarTimelineScreen* m_screen;
    QListView* m_list;
};

} // namespace

// Both the shown month and the selected day start at today's date. They stay separate, so the
// selected day can lie outside the shown month.
CalendarTimelineScreen::CalendarTimelineScreen(PaymentRepository& repository, ThemeProvider& theme,
                                               QWidget* parent)
    : QWidget(parent)
    , m_repository(repository)
    , m_theme(theme)
    , m_shownMonth(Clock::today())
    , m_selectedDay(Clock::today()) {
    setObjectName(QStringLiteral("calendarTimelineScreen"));
    // Without this attribute, a plain QWidget does not paint a style-sheet background for its
    // role.
    setAttribute(Qt::WA_StyledBackground);
    Style::setRole(this, Style::Role::page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    layout->addWidget(makeTabHeader(QStringLiteral("Kavrel"), this));

    // updateLayout flips this layout between the narrow stacked direction and the wide
    // side-by-side one. It is added with stretch 1 so it fills the space under the header.
    m_body = new QBoxLayout(QBoxLayout::TopToBottom);
    m_body->setSpacing(0);
    layout->addLayout(m_body, 1);

    // Calendar panel: heading (wide), month bar, grid, legend (wide).
    m_calendarPanel = new QWidget(this);
    m_calendarPanel->setObjectName(QStringLiteral("calendarPanel"));
    m_calendarPanel->setAttribute(Qt::WA_StyledBackground);
    auto* calendarLayout = new QVBoxLayout(m_calendarPanel);
    calendarLayout->setSpacing(8);
    m_wideHeading = roleLabel(Style::Role::heading, m_calendarPanel, "calendarHeading");
    m_wideHeading->setWordWrap(true);
    calendarLayout->addWidget(m_wideHeading);
    // buildMonthBar also sets m_previous, m_next and m_monthButton, which applyTheme and refresh
    // use later.
    calendarLayout->addWidget(buildMonthBar(m_calendarPanel));
    m_grid = new MonthGridWidget(m_calendarPanel);
    calendarLayout->addWidget(m_grid);
    // applyTheme fills these legend labels in the order buildLegend created them.
    m_legend = buildLegend(m_calendarPanel);
    calendarLayout->addWidget(m_legend);
    // Keeps the grid and legend at the top when the panel is taller than its contents, as it can
    // be in the wide layout.
    calendarLayout->addStretch(1);
    m_body->addWidget(m_calendarPanel);

    // Visible only in the narrow layout.
    m_narrowDivider = divider(this);
    m_body->addWidget(m_narrowDivider);

    // List panel: date strip (narrow) or day card (wide), then the list.
    m_listPanel = new QWidget(this);
    m_listPanel->setObjectName(QStringLiteral("calendarListPanel"));
    auto* listLayout = new QVBoxLayout(m_listPanel);
    listLayout->setSpacing(8);
    // In the narrow layout this strip shows the date and month count. In the wide layout the day
    // card below replaces it. updateLayout shows exactly one of the two.
    m_narrowStrip = new QWidget(m_listPanel);
    auto* stripLayout = new QHBoxLayout(m_narrowStrip);
    stripLayout->setContentsMargins(4, 0, 4, 0);
    m_stripDate = roleLabel(Style::Role::subheading, m_narrowStrip, "selectedDayText");
    m_stripCount = roleLabel(Style::Role::accent, m_narrowStrip, "monthCountText");
    stripLayout->addWidget(m_stripDate, 1);
    stripLayout->addWidget(m_stripCount);
    listLayout->addWidget(m_narrowStrip);

    m_dayCard = new QWidget(m_listPanel);
    m_dayCard->setObjectName(QStringLiteral("selectedDayCard"));
    m_dayCard->setAttribute(Qt::WA_StyledBackground);
    Style::setRole(m_dayCard, Style::Role::card);
    auto* dayCardLayout = new QHBoxLayout(m_dayCard);
    dayCardLayout->setContentsMargins(16, 14, 16, 14);
    m_dayCardDate = roleLabel(Style::Role::heading, m_dayCard, "selectedDayLongText");
    m_dayCardDate->setWordWrap(true);
    m_dayCardChip = roleLabel(Style::Role::chip, m_dayCard, "selectedDayCountChip");
    dayCardLayout->addWidget(m_dayCardDate, 1);
    dayCardLayout->addWidget(m_dayCardChip, 0, Qt::AlignVCenter);
    listLayout->addWidget(m_dayCard);

    // The model and delegate are parented to the screen, not the list. refresh replaces the
    // model's rows wholesale.
    m_model = new CalendarListModel(this);
    m_delegate = new CalendarListDelegate(this);
    m_list = new QListView(m_listPanel);
    m_list->setObjectName(QStringLiteral("calendarList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No row is ever selected, but the current index still moves with the keyboard. RowKeys relies
    // on that current index.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setAccessibleName(QStringLiteral("Ödemeler"));
    // Key events reach the view itself, so RowKeys filters the list. Resize events come from the
    // viewport, so the screen's own eventFilter watches that, to switch the delegate's stacked
    // layout.
    m_list->installEventFilter(new RowKeys(this, m_list));
    m_list->viewport()->installEventFilter(this);
    Style::setRole(m_list, Style::Role::plainList);
    // clicked decides between toggling and opening from the cursor position. activated (for
    // instance Enter) always opens the row.
    connect(m_list, &QListView::clicked, this, &CalendarTimelineScreen::onListClicked);
    connect(m_list, &QListView::activated, this,
            [this](const QModelIndex& index) { openRow(index.row()); });
    listLayout->addWidget(m_list, 1);
    m_body->addWidget(m_listPanel, 1);

    connect(m_grid, &MonthGridWidget::dayClicked, this, &CalendarTimelineScreen::selectDay);
    // Moves the selected day by a step of days. If it lands in another month, the shown month
    // follows. For example, 31 January plus 1 gives 1 February; the firstOfMonth values differ, so
    // m_shownMonth becomes February. selectDay then performs the single refresh.
    connect(m_grid, &MonthGridWidget::dayStepRequested, this, [this](int days) {
        const QDate day = m_selectedDay.addDays(days);
        if (CalendarMonths::firstOfMonth(day) != CalendarMonths::firstOfMonth(m_shownMonth))
            m_shownMonth = CalendarMonths::firstOfMonth(day);
        selectDay(day);
    });
    // Only the sign matters: any negative step goes back one month, and zero or positive goes
    // forward one.
    connect(m_grid, &MonthGridWidget::monthStepRequested, this,
            [this](int months) { months < 0 ? showPreviousMonth() : showNextMonth(); });
    // Every repository change rebuilds the whole month; nothing is patched in place.
    connect(&m_repository, &PaymentRepository::changed, this, &CalendarTimelineScreen::refresh);
    connect(&m_theme, &ThemeProvider::changed, this, &CalendarTimelineScreen::applyTheme);

    // These calls dereference the widgets created above, so they must come last. updateLayout runs
    // before the final refresh so the rows are built with m_wide already set.
    applyTheme();
    updateLayout();
    refresh();
}

// Puts the arrows at the edges and centres the title between two equal stretches. Clicking the
// title returns to today. The arrow icons are left empty here because applyTheme sets them.
QWidget* CalendarTimelineScreen::buildMonthBar(QWidget* parent) {
    auto* bar = new QWidget(parent);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    // The tooltip doubles as the accessible name, so screen readers announce each arrow by the
    // same text.
    auto arrow = [bar](const char* name, const QString& toolTip) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(toolTip);
        button->setAccessibleName(toolTip);
        button->setIconSize(QSize(24, 24));
        button->setCursor(Qt::PointingHandCursor);
        Style::setRole(button, Style::Role::iconButton);
        return button;
    };
    m_previous = arrow("previousMonthButton", QStringLiteral("Önceki Ay"));
    m_next = arrow("nextMonthButton", QStringLiteral("Sonraki Ay"));
    m_monthButton = new QPushButton(bar);
    m_monthButton->setObjectName(QStringLiteral("monthTitleButton"));
    m_monthButton->setCursor(Qt::PointingHandCursor);
    m_monthButton->setToolTip(QStringLiteral("Bugüne dön"));
    Style::setRole(m_monthButton, Style::Role::textButton);
    layout->addWidget(m_previous);
    layout->addStretch(1);
    layout->addWidget(m_monthButton);
    layout->addStretch(1);
    layout->addWidget(m_next);
    connect(m_previous, &QToolButton::clicked, this, &CalendarTimelineScreen::showPreviousMonth);
    connect(m_next, &QToolButton::clicked, this, &CalendarTimelineScreen::showNextMonth);
    connect(m_monthButton, &QPushButton::clicked, this, &CalendarTimelineScreen::showToday);
    return bar;
}

// Makes three caption labels and keeps their plain text in the legendText property. applyTheme
// builds the rich text from that property on each theme change, so the text survives colour
// changes. The entry order must match the dots array in applyTheme: pending, all paid, today.
QWidget* CalendarTimelineScreen::buildLegend(QWidget* parent) {
    auto* legend = new QWidget(parent);
    legend->setObjectName(QStringLiteral("calendarLegend"));
    auto* layout = new QHBoxLayout(legend);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(14);
    const char* const names[3] = {"legendPending", "legendAllPaid", "legendToday"};
    const char* const texts[3] = {"Bekleyen Ödeme var", "Tüm Ödemeler Tamamlandı", "Bugün"};
    for (int i = 0; i < 3; ++i) {
        auto* entry = roleLabel(Style::Role::caption, legend, names[i]);
        entry->setProperty("legendText", QString::fromUtf8(texts[i]));
        entry->setTextFormat(Qt::RichText);
        entry->setWordWrap(true);
        layout->addWidget(entry);
    }
    layout->addStretch(1);
    return legend;
}

// Pushes the theme's calendar colours into the grid and delegate, and regenerates the arrow icons
// in the accent colour.
void CalendarTimelineScreen::applyTheme() {
    const AppTheme theme = m_theme.currentTheme();
    const Style::CalendarColors colors = Style::calendarColors(theme);
    m_grid->setColors(colors);
    m_delegate->setColors(colors);
    const QColor arrowColor = Style::accentText(theme);
    m_previous->setIcon(Icons::icon(QStringLiteral("chevron_left"), arrowColor));
    m_next->setIcon(Icons::icon(QStringLiteral("chevron_right"), arrowColor));
    const QColor dots[3] = {colors.pending, colors.allPaid, colors.today};
    // The i < 3 bound keeps the dots index in range whatever number of labels is found.
    const QList<QLabel*> entries = m_legend->findChildren<QLabel*>();
    for (int i = 0; i < entries.size() && i < 3; ++i) {
        entries[i]->setText(Style::colorSpan(dots[i], QStringLiteral("●"), entries[i]->font(), 15) +
                            u' ' + entries[i]->property("legendText").toString());
    }
    // The delegate's colours changed but the model did not, so the list would not repaint by
    // itself.
    m_list->viewport()->update();
}

// The selected day is kept and may now lie outside the shown month.
void CalendarTimelineScreen::showPreviousMonth() {
    m_shownMonth = CalendarMonths::previousMonth(m_shownMonth);
    refresh();
}

void CalendarTimelineScreen::showNextMonth() {
    m_shownMonth = CalendarMonths::nextMonth(m_shownMonth);
    refresh();
}

// Unlike the arrows, this also moves the selection to today.
void CalendarTimelineScreen::showToday() {
    m_shownMonth = Clock::today();
    m_selectedDay = Clock::today();
    refresh();
}

// Invalid dates are ignored. Selecting a day does not change the shown month here; the
// dayStepRequested handler does that itself.
void CalendarTimelineScreen::selectDay(QDate day) {
    if (!day.isValid())
        return;
    m_selectedDay = day;
    refresh();
}

// Reads today's date on every call, so a date change shows up at the next refresh.
void CalendarTimelineScreen::refresh() {
    const QDate today = Clock::today();
    // The result is kept in m_month, which month() exposes, and its month drives all the texts
    // below.
    m_month = CalendarMonths::build(m_repository.items(), m_repository.categories(), m_shownMonth,
                                    m_selectedDay);
    const QLocale turkish = PaymentDisplay::turkish();
    const QString monthName = ExpenseAnalyses::monthName(m_month.month.month());
    const QString year = QString::number(m_month.month.year());

    m_monthButton->setText(monthName + QLatin1Char(' ') + year);
    m_wideHeading->setText(monthName + QLatin1Char(' ') + year +
                           QStringLiteral(" Takvim Görünümü"));
    m_grid->setToday(today);
    m_grid->setSelectedDay(m_selectedDay);
    m_grid->setMonth(m_month.month, m_month.grid, m_month.markers);

    // The month count feeds the narrow strip and the month heading. The day count feeds the wide
    // card's chip and the day section.
    const qsizetype monthCount = m_month.monthEntries.size();
    const qsizetype dayCount = m_month.selectedDayEntries.size();
    m_stripDate->setText(turkish.toString(m_selectedDay, QStringLiteral("dd MMMM yyyy")));
    m_stripCount->setText(QStringLiteral("Bu Ay: %1 Ödeme").arg(monthCount));
    m_dayCardDate->setText(turkish.toString(m_selectedDay, QStringLiteral("dd MMMM yyyy, dddd")));
    m_dayCardChip->setText(QStringLiteral("%1 Ödeme Kalemi").arg(dayCount));

    using Kind = CalendarListRow::Kind;
    QList<CalendarListRow> rows;
    // Besides the entries there are at most four extra rows: the day heading, the divider, the
    // month heading and the empty-month row.
    rows.reserve(monthCount + dayCount + 4);
    // Example: in the narrow layout, with 2 entries on the selected day and 5 in the month, the
    // rows are heading, 2 entries, divider, heading and 5 entries, which is 10 rows. The wide
    // layout drops the day heading because the day card shows that count. With no entries on the
    // day, the whole day section is left out.
    if (dayCount > 0) {
        if (!m_wide)
            rows.append(
                {Kind::heading, QStringLiteral("Seçili Günün Ödemeleri (%1)").arg(dayCount), {}});
        for (const CalendarEntry& entry : m_month.selectedDayEntries)
            rows.append({Kind::entry, {}, entry});
        rows.append({Kind::divider, {}, {}});
    }
    rows.append({Kind::heading,
                 QStringLiteral("%1 Ayının Tüm Ödemeleri (%2)").arg(monthName).arg(monthCount),
                 {}});
    for (const CalendarEntry& entry : m_month.monthEntries)
        rows.append({Kind::entry, {}, entry});
    // The wording of the empty-month message depends on the layout; only the wide text names the
    // month.
    if (monthCount == 0) {
        rows.append({Kind::empty,
                     m_wide ? monthName + QStringLiteral(" ayı için kayıtlı taksit ödemesi yok.")
                            : QStringLiteral("Bu ay için herhangi bir ödeme bulunmuyor."),
                     {}});
    }
    // toggleRow and openRow index into this list, so row numbers are only valid until the next
    // refresh.
    m_model->setRows(std::move(rows));
}

// The grid takes focus only when focus is not already inside the screen, so returning to the tab
// does not pull focus away from the list.
void CalendarTimelineScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Arrow keys and Page Up / Page Down work as soon as the tab is opened.
    if (!isAncestorOf(QApplication::focusWidget()))
        m_grid->setFocus(Qt::OtherFocusReason);
}

// Acts only when the width crosses the threshold. Going from 749 to 750 switches to wide, while
// going from 800 to 900 does nothing.
void CalendarTimelineScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if ((width() >= kWideLayoutMinWidth) != m_wide)
        updateLayout();
}

// In the wide layout the panels share width 5:6. In the narrow layout the calendar's Maximum
// vertical policy and zero stretch keep it at its own height, and the list takes the rest. The row
// set depends on m_wide, so the rows are rebuilt, but only once a month has been built.
void CalendarTimelineScreen::updateLayout() {
    m_wide = width() >= kWideLayoutMinWidth;
    m_body->setDirection(m_wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_body->setContentsMargins(m_wide ? 20 : 8, m_wide ? 16 : 4, m_wide ? 20 : 8, m_wide ? 16 : 0);
    m_body->setSpacing(m_wide ? 20 : 0);
    m_body->setStretchFactor(m_calendarPanel, m_wide ? 5 : 0);
    m_body->setStretchFactor(m_listPanel, m_wide ? 6 : 1);
    Style::setRole(m_calendarPanel, m_wide ? Style::Role::card : Style::Role::page);
    m_calendarPanel->layout()->setContentsMargins(m_wide ? 16 : 4, m_wide ? 14 : 4, m_wide ? 16 : 4,
                                                  m_wide ? 14 : 4);
    m_calendarPanel->setSizePolicy(QSizePolicy::Preferred,
                                   m_wide ? QSizePolicy::Preferred : QSizePolicy::Maximum);
    m_wideHeading->setVisible(m_wide);
    m_legend->setVisible(m_wide);
    m_narrowDivider->setVisible(!m_wide);
    m_narrowStrip->setVisible(!m_wide);
    m_dayCard->setVisible(m_wide);
    if (m_month.month.isValid())
        refresh();
}

// When the viewport width crosses kStackBelowWidth, the delegate's stacked mode flips.
// doItemsLayout then recomputes the row heights, which would otherwise keep their old size hints.
bool CalendarTimelineScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list->viewport() && event->type() == QEvent::Resize) {
        const bool stacked = m_list->viewport()->width() < CalendarListDelegate::kStackBelowWidth;
        if (stacked != m_delegate->isStacked()) {
            m_delegate->setStacked(stacked);
            m_list->doItemsLayout();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// clicked carries no position, so the current cursor position is mapped into the viewport. If it
// falls inside the row's toggle area, the row is toggled; anywhere else in the row opens it.
void CalendarTimelineScreen::onListClicked(const QModelIndex& index) {
    const QRect rect = m_list->visualRect(index);
    const QPoint pos = m_list->viewport()->mapFromGlobal(QCursor::pos());
    if (CalendarListDelegate::toggleRect(rect).contains(pos))
        toggleRow(index.row());
    else
        openRow(index.row());
}

// Rows out of range and rows that are not entries are ignored. The entry is copied so its values
// stay valid even if a repository change replaces the model's rows during the call.
void CalendarTimelineScreen::toggleRow(int row) {
    if (row < 0 || row >= m_model->rows().size() ||
        m_model->rows()[row].kind != CalendarListRow::Kind::entry)
        return;
    const CalendarEntry entry = m_model->rows()[row].entry;
    try {
        // Asks for the opposite of the row's current paid state.
        m_repository.toggleInstallmentPaid(entry.installmentId, !entry.isPaid);
    } catch (const std::exception& error) {
        // The rows keep their state; the user sees nothing of it.
        logDiagnostic(QStringLiteral("Calendar toggle error"), errorText(error));
    }
}

// The item is looked up by id at click time. If no item matches the id, nothing opens and
// detailOpened is not emitted.
void CalendarTimelineScreen::openRow(int row) {
    if (row < 0 || row >= m_model->rows().size() ||
        m_model->rows()[row].kind != CalendarListRow::Kind::entry)
        return;
    const QString itemId = m_model->rows()[row].entry.itemId;
    const std::optional<PaymentItem> item = m_repository.findItem(itemId);
    if (!item)
        return;
    openPaymentDetailScreen(this, m_repository, *item);
    // Emitted only after openPaymentDetailScreen has returned.
    Q_EMIT detailOpened(itemId);
}
