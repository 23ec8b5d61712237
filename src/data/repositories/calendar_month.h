#pragma once

#include "data/models/category.h"
#include "data/models/payment_item.h"

#include <QDate>
#include <QList>
#include <QString>

// What the calendar shows of one month, derived from the loaded items at every redraw.

// Placement of the days of one month in a grid of seven columns, Monday first: the cells
// before the first day stay empty.
struct MonthGrid {
    int leadingBlanks = 0; // weekday of the 1st (Monday = 1) minus one
    int dayCount = 0;

    static MonthGrid of(QDate anyDayOfMonth);
    int cellCount() const { return leadingBlanks + dayCount; }
    int rowCount() const { return (cellCount() + 6) / 7; }
    int cellOfDay(int day) const { return leadingBlanks + day - 1; }
    // The day a cell holds; 0 for an empty cell.
    int dayOfCell(int cell) const;
};

// One instalment with what its row shows of the item and the item's category.
struct CalendarEntry {
    QString itemId;
    QString installmentId;
    QString title;
    QString currency;
    int installmentNumber = 1;
    int totalInstallments = 1;
    double amount = 0;
    QDate dueDate;
    bool isPaid = false;
    QString categoryIconKey;
    quint32 categoryArgb = 0; // 0xAARRGGBB
};

// The dot under a day: none without instalments, pending when one of them is not paid
// (a cancelled one counts as not paid), allPaid otherwise.
enum class DayMarker { none, pending, allPaid };

struct CalendarMonth {
    QDate month; // first day of the shown month
    MonthGrid grid;
    QList<DayMarker> markers; // index = day - 1
    // Instalments due in the month, earliest first (in item order within a day).
    QList<CalendarEntry> monthEntries;
    // Instalments due on the selected day, which may lie in another month.
    QList<CalendarEntry> selectedDayEntries;

    DayMarker markerOf(int day) const;
};

namespace CalendarMonths {

QDate firstOfMonth(QDate date);
QDate previousMonth(QDate date); // first day of the month before
QDate nextMonth(QDate date);     // first day of the month after

// Every instalment of `items`, paid, open or cancelled, grouped by due day; an item whose
// category is not loaded takes the first category's colour and icon.
CalendarMonth build(const QList<PaymentItem>& items, const QList<Category>& categories,
                    QDate shownMonth, QDate selectedDay);

} // namespace CalendarMonths
