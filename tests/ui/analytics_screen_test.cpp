/*
 * Drives the analytics screen through a fixture repository that holds two plans, then reads its
 * labels, chips and child widgets by object name to check the yearly figures. Each test builds a
 * fresh screen from the shared repository, theme and settings. Later steps change the year, the
 * category filter, the numbers switch or the repository, and check that the screen's figures
 * follow.
 */
#include "core/config/setting_keys.h"
#include "core/theme/theme_provider.h"
#include "core/utils/settings_store.h"
#include "support/record_builders.h"
#include "ui/analytics/analytics_screen.h"
#include "ui/ui_fixture.h"

#include <QComboBox>
#include <QPushButton>

namespace {

// Today is 10 March 2025. A car plan of 100 lira a month from January (the first paid, the
// third cancelled) and a home subscription of 100 USD in March.
class AnalyticsScreenTest : public UiFixture {
protected:
    AnalyticsScreenTest() {
        PaymentItem car = makeItem(QStringLiteral("car"), 3, QDate(2025, 1, 5));
        car.title = QStringLiteral("Kasko");
        car.installments[0].isPaid = true;
        car.installments[2].isCancelled = true;
        store(car);
        PaymentItem cloud = makeItem(QStringLiteral("cloud"), 1, QDate(2025, 3, 20));
        cloud.title = QStringLiteral("Bulut");
        cloud.currency = QStringLiteral("USD");
        // Combo index 0 is the all-categories entry, so the filter test selects this category at
        // combo index 2.
        cloud.categoryId = repository.categories()[1].id;
        store(cloud);
    }

    // Declared before theme, which is built from it, because members are constructed in
    // declaration order.
    MemorySettingsStore settings;
    ThemeProvider theme{settings};
};

TEST_F(AnalyticsScreenTest, ShowsTheYearFigures) {
    AnalyticsScreen screen(repository, theme, settings);
    EXPECT_TRUE(screen.hasCharts()); // the chart module loads
    EXPECT_EQ(text(&screen, "yearLabel"), QStringLiteral("2025"));
    EXPECT_EQ(text(&screen, "summaryTitle"), QStringLiteral("2025 Yıllık Toplam Planlanan Gider"));
    // The total is 100 + 100 lira from the car plan, with the cancelled third left out, plus the
    // dollar plan counted as 3500 lira.
    EXPECT_EQ(text(&screen, "summaryTotal"), QStringLiteral("~3.700,00 ₺"));
    EXPECT_EQ(text(&screen, "currencySplit"),
              QStringLiteral("Para Birimi Kırılımı: 200,00 ₺ + 100,00 $"));
    // Scan: 100 paid of 100 + 100 + 100 (cancelled) + 3500.
    EXPECT_EQ(text(&screen, "paidPercent"), QStringLiteral("%2,6 Ödendi"));
    EXPECT_TRUE(text(&screen, "pendingText").contains(QStringLiteral("Bekliyor: ~3.700,00 ₺")));
    // Only direct children are counted, so widgets nested inside each entry do not add to the
    // four.
    EXPECT_EQ(screen.findChild<QWidget*>(QStringLiteral("topExpenses"))
                  ->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)
                  .size(),
              4);
    const QStringList chips = [&] {
        QStringList found;
        for (QLabel* chip :
             screen.findChild<QWidget*>(QStringLiteral("monthChips"))->findChildren<QLabel*>())
            found.append(chip->text());
        return found;
    }();
    // The March chip is 3600: the dollar plan's 3500 plus 100 from the car plan.
    EXPECT_EQ(chips,
              (QStringList{QStringLiteral("Ock: ~100,00 ₺"), QStringLiteral("Şbt: ~100,00 ₺"),
                           QStringLiteral("Mrt: ~3.600,00 ₺")}));

    // A year with no installments gives a zero total and 0.0 percent paid. The top-expenses box is
    // hidden rather than shown empty.
    screen.setSelectedYear(2026);
    EXPECT_EQ(text(&screen, "summaryTotal"), QStringLiteral("~0,00 ₺"));
    EXPECT_EQ(text(&screen, "paidPercent"), QStringLiteral("%0,0 Ödendi"));
    EXPECT_TRUE(screen.findChild<QWidget*>(QStringLiteral("topExpenses"))->isHidden());
}

TEST_F(AnalyticsScreenTest, CategoryFilterNarrowsEveryFigure) {
    AnalyticsScreen screen(repository, theme, settings);
    auto* filter = child<QComboBox>(&screen, "categoryFilter");
    ASSERT_EQ(filter->count(), repository.categories().size() + 1);
    EXPECT_EQ(filter->itemText(0), QStringLiteral("Tüm Kategoriler"));
    // setCurrentIndex emits no activated signal, so the test emits it by hand, as a user's pick
    // would.
    filter->setCurrentIndex(2);
    Q_EMIT filter->activated(2);
    EXPECT_EQ(screen.categoryFilter(), repository.categories()[1].id);
    // Only the dollar plan is left after filtering: nothing is paid, one entry remains and the
    // total is its 3500 lira.
    EXPECT_EQ(text(&screen, "paidPercent"), QStringLiteral("%0,0 Ödendi"));
    EXPECT_EQ(screen.analysis().topExpenses.size(), 1);
    EXPECT_EQ(text(&screen, "summaryTotal"), QStringLiteral("~3.500,00 ₺"));
    EXPECT_EQ(text(&screen, "currencySplit"), QStringLiteral("Para Birimi Kırılımı: 100,00 $"));

    // Deleting the filtered category shows every category again.
    repository.deleteCategory(repository.categories()[1].id);
    // The screen reacts to the repository's deletion on its own. It clears the filter and moves
    // the combo back to the all entry.
    EXPECT_EQ(screen.categoryFilter(), std::nullopt);
    EXPECT_EQ(filter->currentIndex(), 0);
}

TEST_F(AnalyticsScreenTest, NumbersSwitchIsStoredAndRedrawsOnChanges) {
    {
        AnalyticsScreen screen(repository, theme, settings);
        auto* button = child<QPushButton>(&screen, "numbersSwitch");
        EXPECT_EQ(button->text(), QStringLiteral("Rakamlar Açık"));
        // The click hides the month chips and writes false to the stored setting straight away,
        // while the screen is still alive.
        button->click();
        EXPECT_EQ(button->text(), QStringLiteral("Rakamlar Gizli"));
        EXPECT_TRUE(screen.findChild<QWidget*>(QStringLiteral("monthChips"))->isHidden());
        EXPECT_FALSE(settings.value(SettingKeys::showExpenseNumbers));
    }
    // The new screen reads the stored false. A repository change made after it opens recomputes
    // the figures: (100 + 3500) paid out of 3800 scanned gives 94.7 percent.
    AnalyticsScreen again(repository, theme, settings);
    EXPECT_FALSE(again.showNumbers());
    repository.toggleInstallmentPaid(QStringLiteral("cloud-i1"), true);
    EXPECT_EQ(text(&again, "paidPercent"), QStringLiteral("%94,7 Ödendi"));
}

} // namespace
