/*
 * Paints one month as a grid of day cells under a weekday header and turns clicks and keys into
 * signals. It never changes the selection or the month itself: the owner answers dayClicked,
 * dayStepRequested and monthStepRequested by calling setSelectedDay or setMonth. The MonthGrid
 * given to setMonth maps cell indexes to day numbers, with 0 for padding cells, and the markers
 * list holds one DayMarker per day. Height follows width: cellHeightFor gives the cell height, and
 * setMonth and resizeEvent keep the fixed height equal to heightForWidth.
 */
#include "ui/widgets/month_grid.h"

#include "ui/style/theme_style.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Monday comes first, matching the column order of the cells.
const char* const kWeekdays[7] = {"Pzt", "Sal", "Çar", "Per", "Cum", "Cmt", "Paz"};
constexpr double kDotSize = 5.5;

} // namespace

MonthGridWidget::MonthGridWidget(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("monthGrid"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    // The width grows with the window, while the height is fixed but derived from the width.
    setSizePolicy(policy);
}

void MonthGridWidget::setMonth(QDate month, const MonthGrid& grid,
                               const QList<DayMarker>& markers) {
    // Compared before m_grid is replaced. The height depends on the row count, so it is fixed
    // again only when that count changes.
    const bool rowsChanged = grid.rowCount() != m_grid.rowCount();
    m_month = month;
    m_grid = grid;
    m_markers = markers;
    if (rowsChanged)
        setFixedHeight(heightForWidth(width()));
    updateAccessibleText();
    update();
}

void MonthGridWidget::setSelectedDay(QDate day) {
    m_selected = day;
    updateAccessibleText();
    update();
}

void MonthGridWidget::setToday(QDate today) {
    m_today = today;
    update();
}

void MonthGridWidget::setColors(const Style::CalendarColors& colors) {
    m_colors = colors;
    update();
}

DayMarker MonthGridWidget::markerOf(int day) const {
    // Markers are indexed by day minus one; a day below 1 or beyond the end of the list has no
    // marker.
    return day >= 1 && day <= m_markers.size() ? m_markers[day - 1] : DayMarker::none;
}

double MonthGridWidget::cellHeightFor(int width) {
    // Cells are square up to a point; wider cells stay flat, so a wide window never needs
    // more height than a laptop screen has (six rows of week).
    return std::min((width / 7.0) / kCellAspect, kMaxCellHeight);
}

int MonthGridWidget::heightForWidth(int width) const {
    const double cellHeight = cellHeightFor(width);
    // An empty grid still gets one row of height. With width 448 and five rows the result is 26 +
    // ceil(225.4) = 252.
    return kHeaderHeight + int(std::ceil(cellHeight * qMax(1, m_grid.rowCount())));
}

QSize MonthGridWidget::sizeHint() const {
    return {7 * 64, heightForWidth(7 * 64)};
}

QSize MonthGridWidget::minimumSizeHint() const {
    return {7 * 40, heightForWidth(7 * 40)};
}

QRectF MonthGridWidget::cellRect(int cell) const {
    const double cellWidth = width() / 7.0;
    const double cellHeight = cellHeightFor(width());
    // The row is cell / 7 and the column is cell % 7, placed below the header; cell 9, for
    // example, is row 1, column 2.
    return {(cell % 7) * cellWidth, kHeaderHeight + (cell / 7) * cellHeight, cellWidth, cellHeight};
}

QDate MonthGridWidget::dayAt(QPoint pos) const {
    // Points in the header, and any point before a month is set, hit no day.
    if (pos.y() < kHeaderHeight || !m_month.isValid())
        return {};
    for (int cell = 0; cell < m_grid.cellCount(); ++cell) {
        if (cellRect(cell).contains(pos)) {
            const int day = m_grid.dayOfCell(cell);
            // Padding cells have day 0 and yield an invalid date.
            return day ? QDate(m_month.year(), m_month.month(), day) : QDate();
        }
    }
    return {};
}

void MonthGridWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont base = font();
    const QFont headerFont = Style::paintFont(base, 12, QFont::Bold);
    painter.setFont(headerFont);
    painter.setPen(m_colors.muted);
    const double cellWidth = width() / 7.0;
    for (int column = 0; column < 7; ++column)
        painter.drawText(QRectF(column * cellWidth, 0, cellWidth, kHeaderHeight), Qt::AlignCenter,
                         QString::fromUtf8(kWeekdays[column]));

    const QFont dayFont = Style::paintFont(base, 13);
    const QFont boldDay = Style::paintFont(base, 13, QFont::Bold);
    for (int cell = 0; cell < m_grid.cellCount(); ++cell) {
        const int day = m_grid.dayOfCell(cell);
        if (!day)
            continue;
        const QDate date(m_month.year(), m_month.month(), day);
        // Inset by 2 pixels so that neighbouring boxes show a gap.
        const QRectF box = cellRect(cell).adjusted(2, 2, -2, -2);
        const bool selected = date == m_selected;
        const bool today = date == m_today;
        QBrush fill = Qt::NoBrush;
        QPen border(m_colors.cellBorder, 0.5);
        QColor text = m_colors.text;
        bool bold = false;
        // Selection takes precedence over today, and only today changes the text colour.
        if (selected) {
            fill = m_colors.selectedFill;
            border = QPen(m_colors.selectedBorder, 1.5);
            bold = true;
        } else if (today) {
            fill = m_colors.todayFill;
            border = QPen(m_colors.todayBorder, 1.5);
            text = m_colors.todayText;
            bold = true;
        }
        painter.setPen(border);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 8, 8);
        painter.setFont(bold ? boldDay : dayFont);
        painter.setPen(text);
        painter.drawText(box.adjusted(0, 4, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                         QString::number(day));
        const DayMarker marker = markerOf(day);
        if (marker != DayMarker::none) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(marker == DayMarker::pending ? m_colors.pending : m_colors.allPaid);
            // The dot is centred horizontally and sits 4 pixels above the bottom edge of the box.
            const QPointF centre(box.center().x(), box.bottom() - 4 - kDotSize / 2);
            painter.drawEllipse(centre, kDotSize / 2, kDotSize / 2);
        }
    }
    // The ring is drawn only when the selected day lies in the shown month, because cellOfDay is
    // asked for its day number within this month.
    if (hasFocus() && m_selected.isValid() && m_selected.year() == m_month.year() &&
        m_selected.month() == m_month.month()) {
        // A solid ring, plainly visible, where the keyboard is.
        QPen focus(m_colors.selectedBorder, 2.5);
        painter.setPen(focus);
        painter.setBrush(Qt::NoBrush);
        // Drawn on the full cell rather than on the inset box, so it circles the day's box.
        painter.drawRoundedRect(cellRect(m_grid.cellOfDay(m_selected.day())).adjusted(0, 0, -1, -1),
                                9, 9);
    }
}

void MonthGridWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QDate day = dayAt(event->position().toPoint());
    // Padding cells and the header emit nothing.
    if (day.isValid())
        Q_EMIT dayClicked(day);
}

void MonthGridWidget::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        Q_EMIT dayStepRequested(-1);
        return;
    case Qt::Key_Right:
        Q_EMIT dayStepRequested(1);
        return;
    case Qt::Key_Up:
        Q_EMIT dayStepRequested(-7);
        return;
    case Qt::Key_Down:
        Q_EMIT dayStepRequested(7);
        return;
    case Qt::Key_PageUp:
        Q_EMIT monthStepRequested(-1);
        return;
    case Qt::Key_PageDown:
        Q_EMIT monthStepRequested(1);
        return;
    default:
        // Other keys go to QWidget, which leaves them to the parent.
        QWidget::keyPressEvent(event);
    }
}

void MonthGridWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int wanted = heightForWidth(width());
    // The height is fixed again only when it differs, so setting it does not keep resizing the
    // widget.
    if (height() != wanted)
        setFixedHeight(wanted);
}

void MonthGridWidget::updateAccessibleText() {
    // The month name and the selected day are spelled with the Turkish locale, and the counts
    // cover every entry of m_markers.
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    setAccessibleName(turkish.toString(m_month, QStringLiteral("MMMM yyyy")));
    QString description = QStringLiteral("Seçili gün: ") +
                          turkish.toString(m_selected, QStringLiteral("dd MMMM yyyy, dddd"));
    int pending = 0;
    int paid = 0;
    for (DayMarker marker : m_markers) {
        pending += marker == DayMarker::pending;
        paid += marker == DayMarker::allPaid;
    }
    description +=
        QStringLiteral(". Bekleyen ödemesi olan gün: %1, tüm ödemeleri tamamlanan gün: %2.")
            .arg(pending)
            .arg(paid);
    setAccessibleDescription(description);
}
