// Renders the settings, categories, appearance and archive screens in light and dark, wide and
// narrow. Pictures go to KAVREL_SCREENSHOT_DIR when it is set; the layout checks hold either way.

#include "support/look_checks.h"
#include "support/record_builders.h"
#include "ui/settings/archived_payments_screen.h"
#include "ui/settings/categories_screen.h"
#include "ui/settings/settings_cloud_card.h"
#include "ui/settings/settings_security_card.h"
#include "ui/settings/ui_settings_screen.h"
#include "ui/style/theme_applier.h"

#include "settings_fixture.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

class SettingsScreensRenderTest : public SettingsFixture {
protected:
    // The custom category's id is the one CategoriesScreen expands below. The archived item gives
    // the archive screen a row to show.
    SettingsScreensRenderTest() {
        Category custom;
        custom.id = QStringLiteral("abonelik-ozel");
        custom.name = QStringLiteral("Dijital Abonelikler");
        custom.iconKey = QStringLiteral("subscriptions");
        custom.colorHex = QStringLiteral("8E24AA");
        custom.subcategories = {QStringLiteral("Netflix"), QStringLiteral("Spotify")};
        repository.addCategory(custom);
        PaymentItem archived = makeItem(QStringLiteral("arsiv"), 12, QDate(2024, 2, 1));
        archived.title = QStringLiteral("Eski Konut Kredisi");
        archived.isArchived = true;
        store(archived);
    }
    // Clears the application-wide style sheet so the look set during this test does not carry into
    // later tests in the same process.
    ~SettingsScreensRenderTest() override { qApp->setStyleSheet(QString()); }

    // Checks that no visible scroll area can scroll sideways (maximum 0) and that no text is cut,
    // and reports the case name on failure.
    void look(QWidget* screen, const QString& name, QSize size) {
        screen->resize(size);
        screen->show();
        QApplication::processEvents();
        for (QScrollArea* area : screen->findChildren<QScrollArea*>()) {
            if (area->isVisible()) {
                EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << name.toStdString();
            }
        }
        EXPECT_EQ(cutTexts(screen), QStringList()) << name.toStdString();
        saveScreenshot(screen, name);
    }
    // Every mode: light and dark, wide and narrow (380 px, the narrowest window).
    template <typename Make> void lookEverywhere(const QString& name, int height, Make make) {
        // Four cases in order: light wide, light narrow, dark wide, dark narrow, for example
        // "settings_dark_narrow". make builds a fresh screen each time, after the mode is set.
        // Widths under 800 count as narrow.
        for (bool dark : {false, true}) {
            theme.setThemeMode(dark ? AppThemeMode::dark : AppThemeMode::light);
            for (int width : {1100, 380}) {
                auto screen = make();
                look(screen.get(),
                     name + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")) +
                         (width < 800 ? QStringLiteral("_narrow") : QStringLiteral("_wide")),
                     {width, height});
            }
        }
    }

    // Keeps the application look following the theme changes that lookEverywhere makes.
    ThemeApplier applier{theme};
};

TEST_F(SettingsScreensRenderTest, SettingsPage) {
    // Renders the page with a PIN already set.
    auth.setPinCode(QStringLiteral("1357"));
    lookEverywhere(QStringLiteral("settings"), 3200,
                   [this] { return makeScreen([](QWidget*) {}); });
}

TEST_F(SettingsScreensRenderTest, SettingsPageLoggedIn) {
    // login yields no error and sync succeeds, so the page is built in its logged-in state. Only
    // the light narrow case is rendered.
    ASSERT_EQ(QCoro::waitFor(cloudAuth->login(kEmail, kPassword)), std::nullopt);
    ASSERT_TRUE(QCoro::waitFor(sync->syncData()));
    auto screen = makeScreen();
    look(screen.get(), QStringLiteral("settings_logged_in_light_narrow"), {380, 3200});
}

// The login panel with the server address of "Gelişmiş" open.
TEST_F(SettingsScreensRenderTest, CloudLoginPanelWithServerAddress) {
    lookEverywhere(QStringLiteral("settings_cloud_server"), 3200, [this] {
        auto screen = makeScreen();
        // The panel is opened first; the server toggle is clicked second.
        screen->cloudCard()->showPanelButton()->click();
        screen->cloudCard()->serverToggle()->click();
        return screen;
    });
}

TEST_F(SettingsScreensRenderTest, CategoriesScreen) {
    lookEverywhere(QStringLiteral("categories"), 900, [this] {
        auto screen = std::make_unique<CategoriesScreen>(repository);
        screen->setExpanded(QStringLiteral("abonelik-ozel"), true);
        // Also expands the repository's first category, so two open categories are rendered.
        screen->setExpanded(repository.categories().first().id, true);
        return screen;
    });
}

TEST_F(SettingsScreensRenderTest, AppearanceScreen) {
    lookEverywhere(QStringLiteral("appearance"), 1500,
                   [this] { return std::make_unique<UiSettingsScreen>(theme); });
}

TEST_F(SettingsScreensRenderTest, ArchiveScreen) {
    lookEverywhere(QStringLiteral("archive"), 500,
                   [this] { return std::make_unique<ArchivedPaymentsScreen>(repository); });
}

} // namespace
