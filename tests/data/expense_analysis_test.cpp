/*
 * Checks the yearly expense analysis: month totals, paid and pending sums in lira, the largest
 * instalments, per-currency totals and per-category shares, plus the chart axis helpers and the
 * Turkish month names. The fixture builds a four-instalment car plan whose first instalment falls
 * in December 2024 and a single USD instalment in March, with the clock fixed on 10 March 2025.
 * analyse takes the items, the categories, a year and an optional category id. Cancelled
 * instalments count in the month totals, the pending sum, the scan count and the top list, but not
 * in the estimated total, the currency totals or the category amounts.
 */
#include "data/repositories/expense_analysis.h"
#include "support/clock_fixture.h"
#include "support/record_builders.h"

#include <gtest/gtest.h>

namespace {

// Builds a category with the given id and name and a shared icon and colour, enough for a share
// row to exist.
Category category(const char* id, const char* name) {
    Category c;
    c.id = QString::fromLatin1(id);
    c.name = QString::fromUtf8(name);
    c.iconKey = QStringLiteral("home");
    c.colorHex = QStringLiteral("1E88E5");
    return c;
}

// Car: 1000 TRY paid in January, 2000 TRY open in February, 500 TRY cancelled in March.
// Home: 100 USD open in March (3500 lira). Last year's instalment of the car plan is outside.
class ExpenseAnalysisTest : public ::testing::Test {
protected:
    ExpenseAnalysisTest() {
        // The four monthly instalments start on 10 December 2024, so only the last three fall in
        // 2025: January, February and March.
        PaymentItem car = makeItem(QStringLiteral("car"), 4, QDate(2024, 12, 10));
        car.title = QStringLiteral("Kasko");
        car.categoryId = QStringLiteral("cat_arac");
        // The 700 due in December 2024 lies outside every 2025 figure; the 500 is the cancelled
        // March instalment.
        const double amounts[] = {700, 1000, 2000, 500};
        for (int i = 0; i < 4; ++i)
            car.installments[i].amount = amounts[i];
        car.installments[1].isPaid = true;
        car.installments[3].isCancelled = true;

        PaymentItem rent = makeItem(QStringLiteral("rent"), 1, QDate(2025, 3, 1));
        rent.title = QStringLiteral("Bulut");
        rent.categoryId = QStringLiteral("cat_ev");
        // Given in lower case; the currency totals below are read back under USD, so the analysis
        // keys them in upper case.
        rent.currency = QStringLiteral("usd");
        // Counted as 3500 lira in every TRY figure, a rate of 35 per dollar.
        rent.installments[0].amount = 100;
        items = {car, rent};
    }

    ScopedClock clock{DateTime::local(2025, 3, 10, 12, 0)};
    QList<Category> categories{category("cat_arac", "Araç"), category("cat_ev", "Ev"),
                               category("cat_diger", "Diğer")};
    QList<PaymentItem> items;
};

TEST_F(ExpenseAnalysisTest, SumsTheYearWithCancelledInstalmentsOnlyInTheScan) {
    const ExpenseAnalysis a = ExpenseAnalyses::analyse(items, categories, 2025, std::nullopt);
    EXPECT_DOUBLE_EQ(a.monthTotals[0], 1000);
    EXPECT_DOUBLE_EQ(a.monthTotals[1], 2000);
    // March holds the cancelled 500 as well as the 3500 of the USD instalment, because month
    // totals keep cancelled instalments.
    EXPECT_DOUBLE_EQ(a.monthTotals[2], 500 + 3500);
    EXPECT_DOUBLE_EQ(a.monthTotals[3], 0);
    EXPECT_DOUBLE_EQ(a.paidTRY, 1000);
    // Pending is every unpaid instalment of the year, cancelled included: 2000 + 500 + 3500 =
    // 6000. With 1000 paid, the ratio is 1000 / 7000.
    EXPECT_DOUBLE_EQ(a.pendingTRY, 2000 + 500 + 3500);
    EXPECT_DOUBLE_EQ(a.paidRatio(), 1000.0 / 7000);
    EXPECT_EQ(a.scannedCount, 4);

    ASSERT_EQ(a.topExpenses.size(), 4);
    // Ranked by lira value, not by the amount in the instalment's own currency, so rent's 100 USD
    // comes first at 3500.
    EXPECT_EQ(a.topExpenses[0].itemId, QStringLiteral("rent"));
    EXPECT_DOUBLE_EQ(a.topExpenses[0].amount, 100);
    EXPECT_DOUBLE_EQ(a.topExpenses[0].amountTRY, 3500);
    EXPECT_DOUBLE_EQ(a.topExpenses[1].amountTRY, 2000);
    EXPECT_DOUBLE_EQ(a.topExpenses[3].amountTRY, 500); // the cancelled one is listed

    // The summary and the categories leave the cancelled instalment out.
    EXPECT_DOUBLE_EQ(a.estimatedTotalTRY, 1000 + 2000 + 3500);
    ASSERT_EQ(a.currencyTotals.entries().size(), 2);
    // TRY sums only the car's uncancelled 2025 instalments, 1000 + 2000; the cancelled 500 is left
    // out.
    EXPECT_EQ(a.currencyTotals.value(QStringLiteral("TRY")), 3000);
    EXPECT_EQ(a.currencyTotals.value(QStringLiteral("USD")), 100);
    // One share per category, in the order of the category list and including categories with
    // nothing spent, since rent's larger sum still comes second.
    ASSERT_EQ(a.categoryShares.size(), 3);
    EXPECT_DOUBLE_EQ(a.categoryShares[0].amountTRY, 3000);
    // Percent divides by the scan total of 7000, which includes the cancelled 500. That makes the
    // car's share about 42.9 and rent's exactly 50.
    EXPECT_DOUBLE_EQ(a.categoryShares[0].percent, 100 * 3000.0 / 7000);
    EXPECT_DOUBLE_EQ(a.categoryShares[1].percent, 50);
    EXPECT_DOUBLE_EQ(a.categoryShares[2].amountTRY, 0);
}

TEST_F(ExpenseAnalysisTest, KeepsTheFiveLargest) {
    PaymentItem many = makeItem(QStringLiteral("many"), 8, QDate(2025, 1, 5));
    for (int i = 0; i < 8; ++i)
        many.installments[i].amount = 10 * (i + 1);
    // Eight instalments of 10 to 80; only the five largest remain, largest first, and each entry
    // keeps its instalment number.
    const ExpenseAnalysis a = ExpenseAnalyses::analyse({many}, categories, 2025, std::nullopt);
    ASSERT_EQ(a.topExpenses.size(), ExpenseAnalysis::kTopCount);
    EXPECT_DOUBLE_EQ(a.topExpenses[0].amount, 80);
    EXPECT_DOUBLE_EQ(a.topExpenses[4].amount, 40);
    EXPECT_EQ(a.topExpenses[0].installmentNumber, 8);
}

// With the cat_ev filter, every figure sees only rent, so January is empty and rent's category
// reaches exactly 100.
TEST_F(ExpenseAnalysisTest, CategoryFilterNarrowsEveryFigure) {
    const ExpenseAnalysis a =
        ExpenseAnalyses::analyse(items, categories, 2025, QStringLiteral("cat_ev"));
    EXPECT_DOUBLE_EQ(a.monthTotals[0], 0);
    EXPECT_DOUBLE_EQ(a.monthTotals[2], 3500);
    EXPECT_DOUBLE_EQ(a.paidTRY, 0);
    EXPECT_DOUBLE_EQ(a.pendingTRY, 3500);
    ASSERT_EQ(a.topExpenses.size(), 1);
    EXPECT_EQ(a.topExpenses[0].itemId, QStringLiteral("rent"));
    // Summary and categories follow the filter: no share above 100 %.
    EXPECT_DOUBLE_EQ(a.estimatedTotalTRY, 3500);
    ASSERT_EQ(a.currencyTotals.entries().size(), 1);
    EXPECT_EQ(a.currencyTotals.value(QStringLiteral("USD")), 100);
    ASSERT_EQ(a.categoryShares.size(), 3);
    EXPECT_DOUBLE_EQ(a.categoryShares[0].amountTRY, 0);
    EXPECT_DOUBLE_EQ(a.categoryShares[0].percent, 0);
    EXPECT_DOUBLE_EQ(a.categoryShares[1].percent, 100);

    // The car's cancelled instalment stays in the scan total only: its share is under 100 %.
    const ExpenseAnalysis car =
        ExpenseAnalyses::analyse(items, categories, 2025, QStringLiteral("cat_arac"));
    // Under the car filter, the uncancelled total is 3000 while the scan total is 3500, so the car
    // share is 3000 / 3500 and stays under 100.
    EXPECT_DOUBLE_EQ(car.estimatedTotalTRY, 3000);
    EXPECT_DOUBLE_EQ(car.categoryShares[0].percent, 100 * 3000.0 / 3500);
    EXPECT_DOUBLE_EQ(car.categoryShares[1].percent, 0);
}

TEST_F(ExpenseAnalysisTest, AYearWithoutInstalmentsIsAllZero) {
    // 2030 holds no instalment of either plan, so every sum, list and share comes out empty or
    // zero.
    const ExpenseAnalysis a = ExpenseAnalyses::analyse(items, categories, 2030, std::nullopt);
    EXPECT_EQ(a.scannedCount, 0);
    EXPECT_TRUE(a.topExpenses.isEmpty());
    EXPECT_DOUBLE_EQ(a.paidRatio(), 0);
    EXPECT_TRUE(a.currencyTotals.isEmpty());
    // With no spending, the axis still spans 0 to 100 with a grid line every 50.
    EXPECT_DOUBLE_EQ(ExpenseAnalyses::chartAxisMax(a.largestMonthTotal()), 100);
    EXPECT_DOUBLE_EQ(ExpenseAnalyses::chartGridStep(a.largestMonthTotal()), 50);
    for (const CategoryShare& share : a.categoryShares)
        EXPECT_DOUBLE_EQ(share.percent, 0);
}

TEST(ExpenseChartNumbersTest, AxisRange) {
    // The axis tops out 25 % above the largest month, and a largest month of 3000 gives a grid
    // line every 1000.
    EXPECT_DOUBLE_EQ(ExpenseAnalyses::chartAxisMax(3500), 3500 * 1.25);
    EXPECT_DOUBLE_EQ(ExpenseAnalyses::chartGridStep(3000), 1000);
}

TEST(ExpenseChartNumbersTest, TurkishMonthNames) {
    const QStringList full{"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                           "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};
    // Each short form is three letters and keeps the Turkish letters Ş and ğ.
    const QStringList shortNames{"Ock", "Şbt", "Mrt", "Nis", "May", "Haz",
                                 "Tem", "Ağs", "Eyl", "Ekm", "Kas", "Ara"};
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(ExpenseAnalyses::monthName(month), full[month - 1]);
        EXPECT_EQ(ExpenseAnalyses::shortMonthName(month), shortNames[month - 1]);
    }
}

} // namespace
