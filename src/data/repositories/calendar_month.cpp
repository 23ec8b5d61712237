/*
 * Lays out one month for a calendar view. MonthGrid places day numbers in a grid of week rows
 * starting on Monday, and build collects every instalment of the given plans that falls in the
 * shown month or on the selected day. Each entry carries its plan's category icon and colour. A
 * day's marker becomes pending if any of its instalments is unpaid, and allPaid only if all of
 * them are paid. Month entries are sorted by due date, keeping input order on ties, while
 * selected-day entries keep input order.
 */
#include "data/repositories/calendar_month.h"

#include "data/repositories/payment_totals.h"

#include <algorithm>

MonthGrid MonthGrid::of(QDate anyDayOfMonth) {
    const QDate first(anyDayOfMonth.year(), anyDayOfMonth.month(), 1);
    // Qt's dayOfWeek runs from 1 for Monday to 7 for Sunday, so a month that starts on a Wednesday
    // gets 2 leading blanks.
    return {first.dayOfWeek() - 1, first.daysInMonth()};
}

int MonthGrid::dayOfCell(int cell) const {
    // Cells before the first day or after the last give 0: with 2 leading blanks, cell 0 gives 0
    // and cell 2 gives day 1.
    const int day = cell - leadingBlanks + 1;
    return day >= 1 && day <= dayCount ? day : 0;
}

DayMarker CalendarMonth::markerOf(int day) const {
    // Days outside 1 to the number of markers give none rather than indexing out of range.
    return day >= 1 && day <= markers.size() ? markers[day - 1] : DayMarker::none;
}

namespace CalendarMonths {

QDate firstOfMonth(QDate date) {
    return QDate(date.year(), date.month(), 1);
}

QDate previousMonth(QDate date) {
    return firstOfMonth(date).addMonths(-1);
}

QDate nextMonth(QDate date) {
    return firstOfMonth(date).addMonths(1);
}

CalendarMonth build(const QList<PaymentItem>& items, const QList<Category>& categories,
                    QDate shownMonth, QDate selectedDay) {
    CalendarMonth month;
    month.month = firstOfMonth(shownMonth);
    month.grid = MonthGrid::of(month.month);
    month.markers = QList<DayMarker>(month.grid.dayCount, DayMarker::none);
    // Plans whose category id matches no category use the first category, or the fallback category
    // when the list is empty.
    const Category fallback =
        categories.isEmpty() ? PaymentTotals::fallbackCategory() : categories.first();

    for (const PaymentItem& item : items) {
        const auto found = std::find_if(categories.begin(), categories.end(),
                                        [&](const Category& c) { return c.id == item.categoryId; });
        const Category& category = found != categories.end() ? *found : fallback;
        for (const Installment& installment : item.installments) {
            const QDate due = installment.dueDate.localDate();
            const bool inMonth =
                due.year() == month.month.year() && due.month() == month.month.month();
            // The selected day may lie in another month; its entries then go only to
            // selectedDayEntries, not to the markers or monthEntries.
            const bool onSelectedDay = due == selectedDay;
            if (!inMonth && !onSelectedDay)
                continue;
            const CalendarEntry entry{item.id,
                                      installment.id,
                                      item.title,
                                      item.currency,
                                      installment.installmentNumber,
                                      installment.totalInstallments,
                                      installment.amount,
                                      due,
                                      installment.isPaid,
                                      category.iconKey,
                                      category.argbColor()};
            if (onSelectedDay)
                month.selectedDayEntries.append(entry);
            if (!inMonth)
                continue;
            DayMarker& marker = month.markers[due.day() - 1];
            // An unpaid instalment always makes the day pending, and a paid one sets allPaid only
            // on an unmarked day, so the order of instalments cannot hide a pending payment.
            if (!installment.isPaid)
                marker = DayMarker::pending;
            else if (marker == DayMarker::none)
                marker = DayMarker::allPaid;
            month.monthEntries.append(entry);
        }
    }
    // Stable, so instalments due at the same instant keep the order of the plans and of their
    // installment lists.
    std::stable_sort(
        month.monthEntries.begin(), month.monthEntries.end(),
        [](const CalendarEntry& a, const CalendarEntry& b) { return a.dueDate < b.dueDate; });
    return month;
}

} // namespace CalendarMonths
