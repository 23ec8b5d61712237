/*
 * Tests the upcoming-installments strip with the clock frozen on kToday's date. entry() builds one
 * UpcomingEntry around a generated payment item due a given number of days from today. The section
 * groups entries by trimmed, case-folded title, lays one tile per group into one or two rows, and
 * caps the number of tiles. A tap on a one-entry group emits itemTapped with that item's id. A
 * larger group opens a bottom sheet whose Detay buttons emit for their own item and close it.
 */
#include "core/theme/theme_provider.h"
#include "core/utils/settings_store.h"
#include "support/clock_fixture.h"
#include "support/record_builders.h"
#include "support/waits.h"
#include "ui/widgets/bottom_sheet.h"
#include "ui/widgets/upcoming_section.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The same date as the frozen clock, so daysRemaining and the due dates agree with what the widget
// computes.
const QDate kToday{2026, 3, 10};

// makeItem's first installment is due kToday + days; installmentNumber is then overwritten so a
// group can show "2/2". The colour and category id are fixed for every entry.
UpcomingEntry entry(const QString& itemId, const QString& title, int days, int number = 1,
                    int total = 1) {
    UpcomingEntry e;
    PaymentItem item = makeItem(itemId, total, kToday.addDays(days));
    item.title = title;
    // The installment is copied before the item is moved into the shared pointer; reversing these
    // would read from a moved-from item.
    e.installment = item.installments.first();
    e.item = std::make_shared<const PaymentItem>(std::move(item));
    e.installment.installmentNumber = number;
    e.category.id = QStringLiteral("cat_arac");
    e.category.colorHex = QStringLiteral("1E88E5");
    e.daysRemaining = days;
    return e;
}

// Each title is distinct, so every entry is its own group; entry i is due in i days.
QList<UpcomingEntry> distinctGroups(int count) {
    QList<UpcomingEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.append(entry(QString::number(i), QStringLiteral("Plan %1").arg(i), i));
    return entries;
}

class UpcomingSectionTest : public ::testing::Test {
protected:
    ScopedClock clock{DateTime::local(2026, 3, 10, 10, 0, 0)};
    MemorySettingsStore settings;
    ThemeProvider theme{settings};
    QWidget window;
    // Parented to window, so window's destruction frees it.
    UpcomingSection* section = new UpcomingSection(theme, &window);

    void SetUp() override {
        window.resize(900, 600);
        section->resize(860, 200);
        window.show();
    }
};

TEST_F(UpcomingSectionTest, RowsAndTheTileCapFollowTheNumberOfGroups) {
    // An empty list hides the whole section.
    section->setCards({});
    EXPECT_TRUE(section->isHidden());

    struct Case {
        int groups;
        int rows;
        int tiles;
    };
    // Two groups fit in one row and three need two. With 30 groups the rows stay at 2 and the
    // tiles stop at 24, while the label still counts all 30.
    for (const Case& c : {Case{2, 1, 2}, Case{3, 2, 3}, Case{30, 2, 24}}) {
        SCOPED_TRACE(c.groups);
        section->setCards(distinctGroups(c.groups));
        EXPECT_FALSE(section->isHidden());
        EXPECT_EQ(section->rowCount(), c.rows);
        EXPECT_EQ(section->tileCount(), c.tiles);
        EXPECT_EQ(section->countLabel()->text(),
                  QStringLiteral("%1 taksit (%1 grup)").arg(c.groups));
    }
    // Two rows fill column by column: tiles 0 and 1 share the first column.
    section->setCards(distinctGroups(5));
    // Column-major order: tile 1 sits under tile 0, and tile 2 starts the next column on the top
    // row.
    EXPECT_EQ(section->tile(0)->pos().x(), section->tile(1)->pos().x());
    EXPECT_LT(section->tile(0)->pos().y(), section->tile(1)->pos().y());
    EXPECT_EQ(section->tile(2)->pos().y(), section->tile(0)->pos().y());
    EXPECT_GT(section->tile(2)->pos().x(), section->tile(0)->pos().x());
    EXPECT_EQ(section->tile(1)->property("titleText").toString(), QStringLiteral("Plan 1"));
}

TEST_F(UpcomingSectionTest, TitlesGroupTrimmedAndCaseFolded) {
    QSignalSpy taps(section, &UpcomingSection::itemTapped);
    // "Kira" and " kira " fall into one group after trimming and case folding. Netflix stands
    // alone, giving 3 entries in 2 groups.
    section->setCards({entry(QStringLiteral("k1"), QStringLiteral("Kira"), -3, 1, 2),
                       entry(QStringLiteral("x"), QStringLiteral("Netflix"), 2),
                       entry(QStringLiteral("k2"), QStringLiteral(" kira "), 5, 2, 2)});
    ASSERT_EQ(section->groups().size(), 2);
    EXPECT_EQ(section->countLabel()->text(), QStringLiteral("3 taksit (2 grup)"));
    QWidget* kira = section->tile(0);
    EXPECT_EQ(kira->property("titleText").toString(), QStringLiteral("Kira"));
    // The group shows the -3 entry's day text and "+1" for its one other entry; a single-entry
    // group has no extra text.
    EXPECT_EQ(kira->property("dayText").toString(), QStringLiteral("3g geçti"));
    EXPECT_EQ(kira->property("extraText").toString(), QStringLiteral("+1"));
    EXPECT_TRUE(section->tile(1)->property("extraText").toString().isEmpty());

    // A one-entry group opens its item at once.
    QTest::mouseClick(section->tile(1), Qt::LeftButton);
    ASSERT_EQ(taps.size(), 1);
    EXPECT_EQ(taps.at(0).at(0).toString(), QStringLiteral("x"));

    // A larger group opens the sheet; each row's "Detay" opens its own item.
    QTest::mouseClick(kira, Qt::LeftButton);
    auto* sheet = window.findChild<BottomSheet*>(QStringLiteral("groupInstallmentsSheet"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("sheetTitle"))->text(),
              QStringLiteral("Kira - 2 Yaklaşan Taksit"));
    const auto days = sheet->findChildren<QLabel*>(QStringLiteral("sheetRowDays"));
    ASSERT_EQ(days.size(), 2);
    // -3 days reads as overdue and 5 as remaining. The second row's date is kToday + 5, giving
    // 15.03.2026.
    EXPECT_EQ(days[0]->text(), QStringLiteral("3 gün gecikti"));
    EXPECT_EQ(days[1]->text(), QStringLiteral("5 gün kaldı"));
    EXPECT_EQ(sheet->findChildren<QLabel*>(QStringLiteral("sheetRowTitle"))[1]->text(),
              QStringLiteral("Taksit 2/2 • 15.03.2026"));
    const auto details = sheet->findChildren<QPushButton*>(QStringLiteral("sheetRowDetail"));
    ASSERT_EQ(details.size(), 2);
    // Held before the click, so the sheet's deletion shows up as a null pointer.
    QPointer<BottomSheet> alive(sheet);
    details[1]->click();
    QApplication::processEvents();
    ASSERT_EQ(taps.size(), 2);
    EXPECT_EQ(taps.at(1).at(0).toString(), QStringLiteral("k2"));
    EXPECT_TRUE(waits::gone(alive));
}

} // namespace
