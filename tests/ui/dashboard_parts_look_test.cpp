// The dashboard's smaller parts and the payment history as the user sees them, light and dark,
// full width and 380 px: the sort menu, the group sheet of the upcoming strip, the history list.
// With KAVREL_SCREENSHOT_DIR set each picture is saved there.

#include "core/config/setting_keys.h"
#include "services/default_data_service.h"
#include "support/look_checks.h"
#include "support/waits.h"
#include "ui/dashboard/dashboard_header.h"
#include "ui/dashboard/multi_select_header.h"
#include "ui/dashboard/totals_strip.h"
#include "ui/main_window/home_dashboard_screen.h"
#include "ui/payment/history/history_archive_screen.h"
#include "ui/style/colors.h"
#include "ui/style/theme_applier.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/bottom_sheet.h"
#include "ui/widgets/upcoming_section.h"

#include "dashboard_fixture.h"

#include <QLabel>
#include <QMenu>
#include <QPalette>

namespace {

class DashboardPartsLookTest : public DashboardFixture {
protected:
    void SetUp() override {
        settings.setBool(SettingKeys::eulaAccepted.key(), true);
        services->defaultData().seedDefaultDataIfEmpty();
        // Paid instalments of this year for the history, and a plan due twice in the strip.
        store({plan(QStringLiteral("kredi"), QStringLiteral("Konut Kredisi"),
                    QStringLiteral("cat_daire"), 12, QDate(2026, 1, 5), 2),
               plan(QStringLiteral("aidat"), QStringLiteral("Site Aidatı"),
                    QStringLiteral("cat_daire"), 6, QDate(2025, 12, 20), 3)});
        repository.initialize();
    }
    void TearDown() override {
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }

    struct Look {
        QString name;
        int width;
    };
    // Light and dark, full width and the narrowest window; the narrowest also with large text.
    template <typename Check> void inEveryLook(ThemeApplier& applier, Check check) {
        for (AppThemeMode mode : {AppThemeMode::light, AppThemeMode::dark}) {
            for (const Look& look : {Look{QStringLiteral("wide"), 1100},
                                     {QStringLiteral("narrow"), 380},
                                     {QStringLiteral("narrow_large"), 380}}) {
                theme.setThemeMode(mode);
                theme.setFontScale(look.name.endsWith(u"large") ? ThemeProvider::kLargeFontScale
                                                                : 1.0);
                applier.apply();
                const QString name = Appearance::name(mode) + u'_' + look.name;
                SCOPED_TRACE(name.toStdString());
                check(name, look.width);
            }
        }
    }
};

TEST_F(DashboardPartsLookTest, HistorySortMenuAndGroupSheet) {
    ThemeApplier applier(theme);
    inEveryLook(applier, [&](const QString& name, int width) {
        HistoryArchiveScreen history(repository);
        history.resize(width, 700);
        history.show();
        settle();
        EXPECT_FALSE(history.isEmptyShown());
        EXPECT_EQ(cutTexts(&history), QStringList{});
        saveScreenshot(&history, QStringLiteral("history_") + name);
        history.setSelectedYear(2020);
        EXPECT_TRUE(history.isEmptyShown());
        saveScreenshot(&history, QStringLiteral("history_empty_") + name);

        HomeDashboardScreen home(theme, repository, settings);
        home.resize(width, 860);
        home.show();
        settle();
        QMenu* menu = home.header()->sortMenu();
        menu->popup(home.mapToGlobal(QPoint(width - 260, 60)));
        settle();
        EXPECT_EQ(cutTexts(menu), QStringList{});
        saveScreenshot(menu, QStringLiteral("sort_menu_") + name);
        menu->close();

        UpcomingSection* upcoming = home.dashboardBody()->upcoming();
        QList<UpcomingEntry> entries;
        for (const UpcomingSection::Group& group : upcoming->groups()) {
            if (group.entries.size() > 1)
                entries = upcoming->entriesOf(group);
        }
        ASSERT_GT(entries.size(), 1);
        BottomSheet* sheet =
            upcoming->showGroupInstallmentsSheet(entries.first().item->title, entries);
        ASSERT_TRUE(waits::animationsSettled(sheet));
        EXPECT_EQ(cutTexts(sheet), QStringList{});
        saveScreenshot(&home, QStringLiteral("group_sheet_") + name);
        QPointer<BottomSheet> lowered(sheet);
        sheet->dismiss();
        EXPECT_TRUE(waits::gone(lowered));
    });
}

// A theme, accent or font-scale change reaches the parts through the one application sheet:
// none keeps a look of its own from before the change.
TEST_F(DashboardPartsLookTest, PartsFollowThemeAccentAndFontScale) {
    ThemeApplier applier(theme);
    HomeDashboardScreen home(theme, repository, settings);
    home.resize(420, 860);
    home.show();
    DashboardBody* body = home.dashboardBody();
    body->state().enterMultiSelectMode(QStringLiteral("kredi"));
    HistoryArchiveScreen history(repository);
    history.setSelectedYear(2020);
    history.resize(380, 600);
    history.show();
    settle();
    ASSERT_TRUE(body->multiSelectHeader()->isVisible());
    ASSERT_TRUE(history.isEmptyShown());

    const auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        settle();
        const AppTheme current = theme.currentTheme();
        const double scale = theme.fontScale();
        TotalsStrip* totals = body->totals();
        EXPECT_EQ(totals->countBadge()->palette().color(QPalette::WindowText).name(),
                  Style::accentText(current).name());
        EXPECT_EQ(body->multiSelectHeader()->grab().toImage().pixelColor(3, 3).name(),
                  current.primary.name());
        // The paid total stays readable on its card: darker text in light, lighter in dark.
        const int text = totals->paidLabel()->palette().color(QPalette::WindowText).lightness();
        const int card = current.cardColor.lightness();
        EXPECT_TRUE(current.isDark ? text > card + 60 : text < card - 60) << text << " " << card;
        // Text sizes: the narrow totals' text, the empty history's text.
        EXPECT_EQ(totals->paidLabel()->font().pixelSize(), Style::scaledPx(12, scale));
        const auto* empty = history.findChild<QLabel*>(QStringLiteral("historyEmptyText"));
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->font().pixelSize(), Style::scaledPx(15, scale));
    };
    check("light");
    theme.setThemeMode(AppThemeMode::dark);
    check("dark");
    theme.setColorTheme(AppColorTheme::crimson);
    check("another accent");
    theme.setFontScale(ThemeProvider::kLargeFontScale);
    check("large text");
    theme.setThemeMode(AppThemeMode::light);
    theme.setFontScale(1.0);
    check("back to light");
}

// The group sheet's day texts take the same colour as the strip's painted day badges.
TEST_F(DashboardPartsLookTest, DueTextMatchesTheDayColour) {
    ThemeApplier applier(theme);
    for (int days : {-3, 0, 7, 8, 30, 31, 400}) {
        QLabel label(QStringLiteral("%1 gün kaldı").arg(days));
        Style::setRole(&label, Style::Role::dueText);
        label.setProperty("due", Style::dueTone(days));
        label.ensurePolished();
        EXPECT_EQ(label.palette().color(QPalette::WindowText).name(),
                  AppColors::dayColor(days).name())
            << days;
    }
}

} // namespace
