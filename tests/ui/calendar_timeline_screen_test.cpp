/*
 * Exercises the calendar timeline screen over a repository seeded with three items. It checks the
 * month grid's day markers, the list model's heading and entry rows, and how the narrow and wide
 * layouts word the same selection. Each test builds its own screen from the fixture's repository
 * and theme, drives it through public calls, key presses or clicks, and reads back the selected
 * day, the shown month and the rows. Changes made straight on the repository are expected to reach
 * an open screen without any call on the screen itself.
 */
#include "core/theme/theme_provider.h"
#include "core/utils/settings_store.h"
#include "support/record_builders.h"
#include "ui/calendar/calendar_list.h"
#include "ui/calendar/calendar_timeline_screen.h"
#include "ui/ui_fixture.h"
#include "ui/widgets/month_grid.h"

#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using Kind = CalendarListRow::Kind;

// Today is 10 March 2025 (a Monday).
class CalendarTimelineScreenTest : public UiFixture {
protected:
    // Seeds "kasko" with three instalments from 10 March and its first one paid, "vergi" with one
    // open instalment the same day, and "late" with one on 28 March. That gives two entries on the
    // selected day and three instalments inside March, which the opening test counts.
    CalendarTimelineScreenTest() {
        PaymentItem kasko = makeItem(QStringLiteral("kasko"), 3, QDate(2025, 3, 10));
        kasko.title = QStringLiteral("Kasko");
        kasko.installments[0].isPaid = true;
        store(kasko);
        PaymentItem tax = makeItem(QStringLiteral("vergi"), 1, QDate(2025, 3, 10));
        tax.title = QStringLiteral("Vergi");
        store(tax);
        store(makeItem(QStringLiteral("late"), 1, QDate(2025, 3, 28)));
    }

    // Collects the rows of one kind in list order, taking an entry's item title and any other
    // row's own text, so a whole section can be compared with one list.
    static QStringList texts(const CalendarTimelineScreen& screen, Kind kind) {
        QStringList found;
        for (const CalendarListRow& row : screen.listModel()->rows()) {
            if (row.kind == kind)
                found.append(kind == Kind::entry ? row.entry.title : row.text);
        }
        return found;
    }

    MemorySettingsStore settings;
    ThemeProvider theme{settings};
};

TEST_F(CalendarTimelineScreenTest, OpensOnTodayWithTheMonthAndDayLists) {
    CalendarTimelineScreen screen(repository, theme);
    screen.resize(400, 800);
    screen.show();
    // At width 400 the screen is expected in its narrow layout; the wide-only labels are checked
    // after the resize to 1000 further down.
    EXPECT_FALSE(screen.isWideLayout());
    EXPECT_EQ(screen.shownMonth().month(), 3);
    EXPECT_EQ(screen.selectedDay(), QDate(2025, 3, 10));
    EXPECT_EQ(child<QPushButton>(&screen, "monthTitleButton")->text(), QStringLiteral("Mart 2025"));
    EXPECT_EQ(text(&screen, "selectedDayText"), QStringLiteral("10 Mart 2025"));
    EXPECT_EQ(text(&screen, "monthCountText"), QStringLiteral("Bu Ay: 3 Ödeme"));
    EXPECT_EQ(texts(screen, Kind::heading),
              (QStringList{QStringLiteral("Seçili Günün Ödemeleri (2)"),
                           QStringLiteral("Mart Ayının Tüm Ödemeleri (3)")}));
    EXPECT_EQ(screen.grid()->markerOf(10), DayMarker::pending); // one paid, one open
    // Day 28 holds only the open "late" instalment, so it is pending too.
    EXPECT_EQ(screen.grid()->markerOf(28), DayMarker::pending);

    // Row 0 is the selected-day heading, so row 1 is the day's first entry; its subtitle shows
    // instalment 1 of 3, which only kasko has.
    const CalendarListRow first = screen.listModel()->rows()[1];
    EXPECT_EQ(CalendarListModel::subtitle(first.entry),
              QStringLiteral("Taksit 1/3 • Tarih: 10.03.2025"));
    EXPECT_EQ(screen.listModel()->index(1).data(CalendarListModel::amountRole).toString(),
              QStringLiteral("100,00 ₺"));

    screen.resize(1000, 800);
    EXPECT_TRUE(screen.isWideLayout());
    EXPECT_EQ(text(&screen, "calendarHeading"), QStringLiteral("Mart 2025 Takvim Görünümü"));
    EXPECT_EQ(text(&screen, "selectedDayLongText"), QStringLiteral("10 Mart 2025, Pazartesi"));
    EXPECT_EQ(text(&screen, "selectedDayCountChip"), QStringLiteral("2 Ödeme Kalemi"));
}

TEST_F(CalendarTimelineScreenTest, TogglingARowRedrawsItsDayMarker) {
    CalendarTimelineScreen screen(repository, theme);
    int row = -1;
    // The row is found by item id rather than by position, so the test does not depend on how
    // entries of one day are ordered.
    for (int i = 0; i < screen.listModel()->rowCount(); ++i) {
        const CalendarListRow& r = screen.listModel()->rows()[i];
        if (r.kind == Kind::entry && r.entry.itemId == QStringLiteral("vergi"))
            row = i;
    }
    ASSERT_GE(row, 0);
    screen.toggleRow(row);
    EXPECT_TRUE(loaded(QStringLiteral("vergi")).installments[0].isPaid);
    // With vergi now paid and kasko's first instalment already paid, every instalment on day 10 is
    // paid, so the marker becomes allPaid.
    EXPECT_EQ(screen.grid()->markerOf(10), DayMarker::allPaid);

    // A change made elsewhere shows without any step on the screen.
    repository.toggleInstallmentPaid(QStringLiteral("late-i1"), true);
    EXPECT_EQ(screen.grid()->markerOf(28), DayMarker::allPaid);
}

TEST_F(CalendarTimelineScreenTest, MonthStepsKeepTheSelectedDay) {
    CalendarTimelineScreen screen(repository, theme);
    screen.resize(400, 800);
    screen.show();
    // Three steps back from March 2025 pass February and January and land on December 2024.
    screen.showPreviousMonth();
    screen.showPreviousMonth();
    screen.showPreviousMonth();
    EXPECT_EQ(screen.shownMonth(), QDate(2024, 12, 1));
    EXPECT_EQ(screen.selectedDay(), QDate(2025, 3, 10));
    // The selected-day section still leads the list with its two entries even though the grid
    // shows another month.
    EXPECT_EQ(texts(screen, Kind::heading).first(), QStringLiteral("Seçili Günün Ödemeleri (2)"));
    EXPECT_EQ(texts(screen, Kind::empty),
              QStringList{QStringLiteral("Bu ay için herhangi bir ödeme bulunmuyor.")});
    // The empty-month row is worded differently in the wide layout, so the same month gives
    // another empty text after the resize.
    screen.resize(1000, 800);
    EXPECT_EQ(texts(screen, Kind::empty),
              QStringList{QStringLiteral("Aralık ayı için kayıtlı taksit ödemesi yok.")});

    // The month title brings the grid back to March while the selected day is left as it was.
    child<QPushButton>(&screen, "monthTitleButton")->click();
    EXPECT_EQ(screen.shownMonth().month(), 3);
    EXPECT_EQ(screen.selectedDay(), QDate(2025, 3, 10));
}

TEST_F(CalendarTimelineScreenTest, KeyboardMovesTheDayAndTheMonth) {
    CalendarTimelineScreen screen(repository, theme);
    MonthGridWidget* grid = screen.grid();
    // Worked trace: Right moves 10 March to 11 March; each Down adds seven days, so three presses
    // give 18, 25 and then 32 March, which is 1 April.
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(screen.selectedDay(), QDate(2025, 3, 11));
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(screen.selectedDay(), QDate(2025, 4, 1));
    EXPECT_EQ(screen.shownMonth(), QDate(2025, 4, 1)); // the grid follows the day
    // PageDown and PageUp move only the shown month: from April one PageDown gives May, two PageUp
    // presses give March, and the selected day stays on 1 April.
    QTest::keyClick(grid, Qt::Key_PageDown);
    EXPECT_EQ(screen.shownMonth(), QDate(2025, 5, 1));
    QTest::keyClick(grid, Qt::Key_PageUp);
    QTest::keyClick(grid, Qt::Key_PageUp);
    EXPECT_EQ(screen.shownMonth(), QDate(2025, 3, 1));
    EXPECT_EQ(screen.selectedDay(), QDate(2025, 4, 1));
}

TEST_F(CalendarTimelineScreenTest, ClickingADayCellSelectsIt) {
    CalendarTimelineScreen screen(repository, theme);
    screen.resize(420, 800);
    screen.show();
    MonthGridWidget* grid = screen.grid();
    // March 2025 starts on a Saturday: day 28 sits in cell 5 + 27.
    const QPoint centre =
        grid->cellRect(MonthGrid::of(QDate(2025, 3, 1)).cellOfDay(28)).center().toPoint();
    // The point is taken from the grid's own cell geometry, so the click follows its layout at any
    // widget size.
    QTest::mouseClick(grid, Qt::LeftButton, {}, centre);
    EXPECT_EQ(screen.selectedDay(), QDate(2025, 3, 28));
}

} // namespace
