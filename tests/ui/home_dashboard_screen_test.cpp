/*
 * Builds the home window from shared test services and checks how it arranges itself and its tabs.
 * The fixture accepts the agreement before any screen exists, and openScreen replaces the held
 * screen with a new one at a given width. The tests cover the switch between a side rail at 800
 * pixels and wider and a bottom bar below that, and the add button's visibility per tab. They also
 * cover tabs built lazily through factories or given new content, and the header's search, sort
 * menu and tooltips, which act on the repository's search query and sort order.
 */
#include "core/config/setting_keys.h"
#include "core/theme/theme_provider.h"
#include "core/utils/settings_store.h"
#include "data/repositories/payment_repository.h"
#include "support/test_services.h"
#include "ui/analytics/analytics_screen.h"
#include "ui/calendar/calendar_timeline_screen.h"
#include "ui/dashboard/dashboard_header.h"
#include "ui/main_window/home_dashboard_screen.h"
#include "ui/payment/history/history_archive_screen.h"
#include "ui/style/theme_applier.h"
#include "ui/widgets/eula_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

#include <gtest/gtest.h>

namespace {

class HomeDashboardScreenTest : public ::testing::Test {
protected:
    HomeDashboardScreenTest() {
        // The agreement is accepted so that no dialog opens over the tests.
        settings.setBool(SettingKeys::eulaAccepted.key(), true);
    }

    HomeDashboardScreen& openScreen(int width) {
        // Assigning the pointer destroys any earlier screen, so each call yields a fresh window;
        // processEvents lets the resize settle into the wide or narrow layout before the checks.
        screen = std::make_unique<HomeDashboardScreen>(theme, repository, settings);
        screen->resize(width, 700);
        screen->show();
        QApplication::processEvents();
        return *screen;
    }

    TestServices services;
    // These references point into the services object, so they are declared after it; the provider
    // and applier follow them for the same reason.
    PaymentRepository& repository = services->repository();
    SettingsStore& settings = services->settings();
    ThemeProvider theme{settings};
    ThemeApplier applier{theme};
    std::unique_ptr<HomeDashboardScreen> screen;
};

TEST_F(HomeDashboardScreenTest, railFromEightHundredPixelsBottomBarBelow) {
    HomeDashboardScreen& home = openScreen(800);
    auto* rail = home.findChild<QWidget*>(QStringLiteral("navigationRail"));
    auto* bar = home.findChild<QWidget*>(QStringLiteral("bottomNavigationBar"));
    EXPECT_TRUE(home.isWideLayout());
    EXPECT_TRUE(rail->isVisible());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(home.railAddButton()->isVisible());

    // One pixel below 800 switches to the narrow layout, so 800 is the first wide width.
    home.resize(799, 700);
    QApplication::processEvents();
    EXPECT_FALSE(home.isWideLayout());
    EXPECT_FALSE(rail->isVisible());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(home.floatingAddButton()->isVisible());
    EXPECT_EQ(home.floatingAddButton()->toolTip(), QStringLiteral("Yeni Ödeme Ekle"));
}

TEST_F(HomeDashboardScreenTest, addButtonFollowsTheTabOnlyInTheNarrowLayout) {
    HomeDashboardScreen& home = openScreen(600);
    for (int tab = 0; tab < HomeDashboardScreen::kTabCount; ++tab) {
        home.findChild<QToolButton*>(QStringLiteral("barItem%1").arg(tab))->click();
        EXPECT_EQ(home.selectedTabIndex(), tab);
        // Below 800 the floating add button shows only on the first tab.
        EXPECT_EQ(home.floatingAddButton()->isVisible(), tab == 0) << "tab " << tab;
    }
    home.resize(1200, 700);
    QApplication::processEvents();
    // The loop's last click chose tab 4; widening must keep that tab and check the matching rail
    // item.
    EXPECT_EQ(home.selectedTabIndex(), 4); // the layout switch keeps the tab
    EXPECT_TRUE(home.railAddButton()->isVisible());
    EXPECT_FALSE(home.floatingAddButton()->isVisible());
    EXPECT_TRUE(home.findChild<QToolButton*>(QStringLiteral("navItem4"))->isChecked());
}

// The first frame holds the dashboard only; a tab's screen is built once, when first opened,
// and a factory given later builds the tab's new screen.
TEST_F(HomeDashboardScreenTest, tabsAreBuiltWhenFirstOpened) {
    HomeDashboardScreen& home = openScreen(1280);
    EXPECT_EQ(home.findChild<HistoryArchiveScreen*>(), nullptr);
    EXPECT_EQ(home.findChild<QWidget*>(QStringLiteral("tabPlaceholder1")), nullptr);

    int built = 0;
    // The factory is only stored here; nothing is built until the tab is first shown.
    home.setTabFactory(HomeDashboardScreen::calendarTab, [&built] {
        ++built;
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("calendarPage"));
        return page;
    });
    EXPECT_EQ(built, 0);
    // navItem1 selects the calendar tab, which runs the factory for the first time.
    home.findChild<QToolButton*>(QStringLiteral("navItem1"))->click();
    QApplication::processEvents();
    auto* calendar = home.findChild<QWidget*>(QStringLiteral("calendarPage"));
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible());
    home.setSelectedTabIndex(HomeDashboardScreen::historyTab);
    EXPECT_NE(home.findChild<HistoryArchiveScreen*>(), nullptr);
    home.setSelectedTabIndex(HomeDashboardScreen::calendarTab);
    // Returning to the tab reuses the built page: the counter stays at 1 and tabContent gives the
    // same widget.
    EXPECT_EQ(built, 1);
    EXPECT_EQ(home.tabContent(HomeDashboardScreen::calendarTab), calendar);
}

TEST_F(HomeDashboardScreenTest, tabsShowTheirTitleUntilTheirScreenArrives) {
    HomeDashboardScreen& home = openScreen(1280);
    for (int tab = 1; tab < HomeDashboardScreen::kTabCount; ++tab) {
        // Asking for a tab's content builds it if needed, so every tab from 1 on returns a page.
        auto* page = home.tabContent(tab);
        ASSERT_NE(page, nullptr);
        // The window's own screens are built when first asked for.
        if (tab == HomeDashboardScreen::historyTab) {
            EXPECT_NE(qobject_cast<HistoryArchiveScreen*>(page), nullptr);
            continue;
        }
        if (tab == HomeDashboardScreen::calendarTab) {
            EXPECT_NE(qobject_cast<CalendarTimelineScreen*>(page), nullptr);
            continue;
        }
        if (tab == HomeDashboardScreen::analyticsTab) {
            EXPECT_NE(qobject_cast<AnalyticsScreen*>(page), nullptr);
            continue;
        }
        // Tabs without a screen of their own show a placeholder whose first label is the tab's
        // name.
        auto labels = page->findChildren<QLabel*>();
        ASSERT_FALSE(labels.isEmpty());
        EXPECT_EQ(labels.first()->text(), HomeDashboardScreen::tabLabel(tab));
    }
    auto* calendar = new QWidget;
    // Tab 1 is selected before its content is replaced, so the new widget is shown at once.
    home.setSelectedTabIndex(1);
    home.setTabContent(1, calendar);
    EXPECT_EQ(home.tabContent(1), calendar);
    EXPECT_TRUE(calendar->isVisible());
}

TEST_F(HomeDashboardScreenTest, closingTheSearchClearsTheRepositorySearch) {
    HomeDashboardScreen& home = openScreen(1280);
    DashboardHeader* header = home.header();
    auto* searchButton = header->findChild<QToolButton*>(QStringLiteral("searchButton"));
    EXPECT_EQ(searchButton->toolTip(), QStringLiteral("Ara"));

    searchButton->click();
    ASSERT_TRUE(header->isSearchOpen());
    EXPECT_EQ(searchButton->toolTip(), QStringLiteral("Aramayı Kapat"));
    EXPECT_EQ(header->searchField()->placeholderText(),
              QStringLiteral("Ödeme veya kategori ara..."));
    // setText emits textChanged but not textEdited, so the query reaches the repository on any
    // change of the text.
    header->searchField()->setText(QStringLiteral("kas"));
    EXPECT_EQ(repository.searchQuery(), QStringLiteral("kas"));

    // Another tab and back: the search stays as it was.
    home.setSelectedTabIndex(2);
    home.setSelectedTabIndex(0);
    EXPECT_TRUE(header->isSearchOpen());
    EXPECT_EQ(repository.searchQuery(), QStringLiteral("kas"));

    searchButton->click();
    EXPECT_FALSE(header->isSearchOpen());
    EXPECT_TRUE(header->searchField()->text().isEmpty());
    EXPECT_TRUE(repository.searchQuery().isEmpty());
}

TEST_F(HomeDashboardScreenTest, sortMenuMarksTheRepositoryOrder) {
    HomeDashboardScreen& home = openScreen(1280);
    QMenu* menu = home.header()->sortMenu();
    const auto currentRows = [menu] {
        QList<int> orders;
        for (QAction* action : menu->actions()) {
            // Every action in this menu is taken to be a widget action whose row carries the
            // current and sortOrder properties.
            auto* row = static_cast<QWidgetAction*>(action)->defaultWidget();
            if (row->property("current").toBool())
                orders.append(row->property("sortOrder").toInt());
        }
        return orders;
    };
    // The rows are built or marked when the menu is about to show; emitting the signal does this
    // without opening a popup.
    Q_EMIT menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 5);
    EXPECT_EQ(menu->actions().at(1)->text(), QStringLiteral("Son Ödenenler"));
    EXPECT_EQ(currentRows(), QList<int>{int(SortOrder::upcoming)});

    menu->actions().at(4)->trigger(); // "Eski Tarih"
    EXPECT_EQ(repository.sortOrder(), SortOrder::oldest);
    // Triggering changes the repository's order, but the marks are refreshed only when the menu is
    // rebuilt.
    home.header()->rebuildSortMenu();
    EXPECT_EQ(currentRows(), QList<int>{int(SortOrder::oldest)});
}

TEST_F(HomeDashboardScreenTest, headerToolsCarryTheirTooltips) {
    HomeDashboardScreen& home = openScreen(1280);
    const QList<std::pair<const char*, QString>> tools{
        {"sortButton", QStringLiteral("Sırala")},
        {"multiSelectButton", QStringLiteral("Çoklu Seçim")},
        {"transferButton", QStringLiteral("Cihazlar Arası Aktarım & Yedek")},
        {"helpButton", QStringLiteral("Yardım & Sözleşme")},
    };
    for (const auto& [name, tip] : tools) {
        auto* button = home.header()->findChild<QToolButton*>(QLatin1String(name));
        // A missing button ends the test and names the tool.
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->toolTip(), tip);
    }
}

} // namespace
