/*
 * Checks the month grid layout, stepping between months, and the per-month calendar built from
 * payment plans. The grid tests take one month for each starting weekday and check where day 1
 * lands, how many rows are needed, and how cell and day indices convert both ways. The fixture
 * supplies two categories and a clock fixed on 10 March 2025. build takes the items, the
 * categories, the month to show and the selected day, and returns day markers, the month's entries
 * in due order and the selected day's entries.
 */
#include "data/repositories/calendar_month.h"
#include "support/clock_fixture.h"
#include "support/record_builders.h"

#include <gtest/gtest.h>

namespace {

struct GridCase {
    QDate month;
    int blanks;
    int days;
    int rows;
};

// Weeks start on Monday, so the leading blanks are the weekday number minus one, and rows are
// ceil((blanks + days) / 7). For example, September 2024 starts on a Sunday: 6 + 30 = 36 cells,
// six rows. February 2021 starts on a Monday: 0 + 28 = 28 cells, exactly four rows.
TEST(MonthGridTest, PlacesDayOneAfterTheBlanksOfItsWeekday) {
    const GridCase cases[] = {
        {QDate(2024, 1, 1), 0, 31, 5},  // Monday
        {QDate(2024, 10, 1), 1, 31, 5}, // Tuesday
        {QDate(2024, 5, 1), 2, 31, 5},  // Wednesday
        {QDate(2024, 2, 1), 3, 29, 5},  // Thursday, leap February
        {QDate(2024, 3, 1), 4, 31, 5},  // Friday
        {QDate(2024, 6, 1), 5, 30, 5},  // Saturday
        {QDate(2024, 9, 1), 6, 30, 6},  // Sunday
        {QDate(2023, 2, 14), 2, 28, 5}, // common February, any day of the month
        {QDate(2021, 2, 1), 0, 28, 4},  // February on four full rows
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.month.toString(Qt::ISODate).toStdString());
        const MonthGrid grid = MonthGrid::of(c.month);
        EXPECT_EQ(grid.leadingBlanks, c.blanks);
        EXPECT_EQ(grid.dayCount, c.days);
        EXPECT_EQ(grid.cellCount(), c.blanks + c.days);
        EXPECT_EQ(grid.rowCount(), c.rows);
        EXPECT_EQ(grid.cellOfDay(1), c.blanks);
        EXPECT_EQ(grid.cellOfDay(c.days), c.blanks + c.days - 1);
        EXPECT_EQ(grid.dayOfCell(c.blanks), 1);
        if (c.blanks > 0) {
            // A cell before day one and the first cell past the last day both map to day 0, the
            // value for an empty cell.
            EXPECT_EQ(grid.dayOfCell(c.blanks - 1), 0);
        }
        EXPECT_EQ(grid.dayOfCell(grid.cellCount()), 0);
    }
}

TEST(MonthGridTest, StepsMonthsAcrossTheYearEnd) {
    using namespace CalendarMonths;
    // Each step lands on the first of the target month, whatever day is given, and wraps the year
    // in both directions.
    EXPECT_EQ(previousMonth(QDate(2025, 1, 15)), QDate(2024, 12, 1));
    EXPECT_EQ(nextMonth(QDate(2025, 12, 31)), QDate(2026, 1, 1));
    // Starting from the 31st, the step still gives 1 February rather than overflowing into March.
    EXPECT_EQ(nextMonth(QDate(2024, 1, 31)), QDate(2024, 2, 1));
    EXPECT_EQ(previousMonth(QDate(2024, 3, 31)), QDate(2024, 2, 1));
}

class CalendarMonthTest : public ::testing::Test {
protected:
    CalendarMonthTest() {
        Category car;
        car.id = QStringLiteral("cat_arac");
        car.name = QStringLiteral("Araç");
        car.iconKey = QStringLiteral("directions_car");
        car.colorHex = QStringLiteral("1E88E5");
        Category home;
        home.id = QStringLiteral("cat_ev");
        home.name = QStringLiteral("Ev");
        home.iconKey = QStringLiteral("home");
        home.colorHex = QStringLiteral("43A047");
        categories = {car, home};
    }

    // One instalment due on `due`.
    static PaymentItem single(const QString& id, QDate due, bool paid, bool cancelled = false) {
        // makeItem with a count of 1 gives a single instalment on `due`; its paid and cancelled
        // flags are then set directly.
        PaymentItem item = makeItem(id, 1, due);
        item.installments[0].isPaid = paid;
        item.installments[0].isCancelled = cancelled;
        return item;
    }

    // Freezes time for every test of this fixture so that results depending on today stay fixed.
    ScopedClock clock{DateTime::local(2025, 3, 10, 12, 0)};
    QList<Category> categories;
};

TEST_F(CalendarMonthTest, MarksDaysByTheirInstalmentsPaidState) {
    const QList<PaymentItem> items{
        single(QStringLiteral("a"), QDate(2025, 3, 5), true),
        single(QStringLiteral("b"), QDate(2025, 3, 5), false),
        single(QStringLiteral("c"), QDate(2025, 3, 12), true),
        single(QStringLiteral("d"), QDate(2025, 3, 12), true),
        single(QStringLiteral("e"), QDate(2025, 3, 20), false, true),
        single(QStringLiteral("f"), QDate(2025, 4, 20), false),
    };
    // The shown month and the selected day are both 10 March, a day with no instalments, so the
    // selected list is empty. Item f falls in April, which leaves five March entries.
    const CalendarMonth month =
        CalendarMonths::build(items, categories, QDate(2025, 3, 10), QDate(2025, 3, 10));
    // A day is allPaid only when every instalment due on it is paid; day 5 mixes a paid and an
    // unpaid one, so it is pending.
    EXPECT_EQ(month.markerOf(5), DayMarker::pending);
    EXPECT_EQ(month.markerOf(12), DayMarker::allPaid);
    EXPECT_EQ(month.markerOf(20), DayMarker::pending); // cancelled counts as not paid
    EXPECT_EQ(month.markerOf(10), DayMarker::none);
    EXPECT_EQ(month.monthEntries.size(), 5);
    EXPECT_TRUE(month.selectedDayEntries.isEmpty());
}

TEST_F(CalendarMonthTest, ListsTheMonthInDueOrderAndTheSelectedDayFromAnyMonth) {
    // The three instalments fall on 25 February, 25 March and 25 April, one in each month the test
    // builds or selects.
    PaymentItem plan = makeItem(QStringLiteral("plan"), 3, QDate(2025, 2, 25));
    plan.title = QStringLiteral("Kasko");
    plan.categoryId = QStringLiteral("silinmis"); // category no longer loaded
    const QList<PaymentItem> items{single(QStringLiteral("late"), QDate(2025, 3, 28), false), plan,
                                   single(QStringLiteral("early"), QDate(2025, 3, 2), false)};

    // The items are passed out of due order; the month list must come back sorted by due date,
    // with the plan's March instalment in the middle.
    const CalendarMonth march =
        CalendarMonths::build(items, categories, QDate(2025, 3, 1), QDate(2025, 4, 25));
    ASSERT_EQ(march.monthEntries.size(), 3);
    EXPECT_EQ(march.monthEntries[0].itemId, QStringLiteral("early"));
    EXPECT_EQ(march.monthEntries[1].dueDate, QDate(2025, 3, 25));
    EXPECT_EQ(march.monthEntries[2].itemId, QStringLiteral("late"));
    // The selected day lies in April: its list is there while March is shown.
    ASSERT_EQ(march.selectedDayEntries.size(), 1);
    const CalendarEntry& april = march.selectedDayEntries[0];
    EXPECT_EQ(april.title, QStringLiteral("Kasko"));
    EXPECT_EQ(april.installmentNumber, 3);
    EXPECT_EQ(april.totalInstallments, 3);
    // Unknown category: the first category's look.
    EXPECT_EQ(april.categoryIconKey, QStringLiteral("directions_car"));
    // The ARGB value is the fallback category's colorHex with a fully opaque FF alpha byte in
    // front.
    EXPECT_EQ(april.categoryArgb, 0xFF1E88E5u);

    const CalendarMonth february =
        CalendarMonths::build(items, categories, QDate(2025, 2, 1), QDate(2025, 4, 25));
    EXPECT_EQ(february.monthEntries.size(), 1);
    EXPECT_EQ(february.selectedDayEntries.size(), 1);
    // markers holds one slot per day of the shown month, 28 for February 2025.
    EXPECT_EQ(february.markers.size(), 28);
}

} // namespace
