// The dashboard as the user sees it: the six sample plans in every density, light and dark,
// wide and narrow. Checks that no text of the dashboard is cut; with KAVREL_SCREENSHOT_DIR set
// it also saves each picture there.

#include "core/config/setting_keys.h"
#include "services/default_data_service.h"
#include "support/look_checks.h"
#include "support/waits.h"
#include "ui/dashboard/dashboard_header.h"
#include "ui/dashboard/multi_select_header.h"
#include "ui/main_window/home_dashboard_screen.h"
#include "ui/style/theme_applier.h"
#include "ui/widgets/bottom_sheet.h"
#include "ui/widgets/eula_dialog.h"
#include "ui/widgets/upcoming_section.h"

#include "dashboard_fixture.h"

#include <QDir>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>

namespace {

class DashboardLookTest : public DashboardFixture {
protected:
    void SetUp() override {
        settings.setBool(SettingKeys::eulaAccepted.key(), true);
        services->defaultData().seedDefaultDataIfEmpty();
        repository.initialize();
    }
    void TearDown() override {
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }
};

// Each pass builds a fresh screen after the theme is applied, so it is polished in that look.
// Fixed sizes check the same screen at the wide and the narrow width.
TEST_F(DashboardLookTest, SampleDashboardFitsInEveryLook) {
    // The tile count checked below assumes the sample data holds exactly six plans.
    ASSERT_EQ(repository.items().size(), 6);
    ThemeApplier applier(theme);
    struct Size {
        const char* name;
        int width;
        int height;
    };
    // Every view mode is tried in light and dark, wide and narrow, which makes four runs per mode.
    // Each run gets its own screen, which is destroyed at the end of the iteration.
    for (AppViewMode mode : Appearance::viewModes()) {
        for (AppThemeMode themeMode : {AppThemeMode::light, AppThemeMode::dark}) {
            for (const Size size : {Size{"wide", 1280, 860}, Size{"narrow", 420, 860}}) {
                // The name joins mode, theme and size with underscores. It labels both the failure
                // trace and the saved picture.
                const QString name = Appearance::name(mode) + u'_' + Appearance::name(themeMode) +
                                     u'_' + QString::fromLatin1(size.name);
                SCOPED_TRACE(name.toStdString());
                theme.setViewMode(mode);
                theme.setThemeMode(themeMode);
                // Both modes are set before a single apply, so the style sheet reflects the pair
                // together.
                applier.apply();
                HomeDashboardScreen home(theme, repository, settings);
                home.resize(size.width, size.height);
                home.show();
                DashboardBody* body = home.dashboardBody();
                // Toggles every group of the list open, so the cut-text check also measures the
                // cards and not only the group headers.
                body->state().toggleExpandAll(body->listSection()->groupCategoryIds());
                settle();
                EXPECT_EQ(body->upcoming()->tileCount(), 6);
                // An empty list means no dashboard text was found cut. The object named
                // headerTitle is passed to cutTexts alongside the body.
                EXPECT_EQ(cutTexts(body, {QStringLiteral("headerTitle")}), QStringList{});
                saveScreenshot(&home, name);
                // Multi-select is looked at only in compact mode. Selecting the first and the last
                // plan puts two items in the selection, and the multi-select header must then take
                // the dashboard header's place.
                if (mode == AppViewMode::compact) {
                    body->state().enterMultiSelectMode(repository.items().first().id);
                    body->state().toggleSelectItem(repository.items().last().id);
                    settle();
                    EXPECT_TRUE(body->multiSelectHeader()->isVisible());
                    EXPECT_FALSE(home.header()->isVisible());
                    saveScreenshot(&home, name + QStringLiteral("_multiselect"));
                    // Leaves multi-select so the mode's state does not reach into the next pass.
                    body->state().exitMultiSelectMode();
                }
            }
        }
    }
}

TEST_F(DashboardLookTest, EmptyDashboardShowsTheAddButton) {
    // Takes a copy, because deleting plans changes what repository.items() returns while the loop
    // runs.
    const QList<PaymentItem> items = repository.items();
    for (const PaymentItem& item : items)
        repository.deletePaymentItem(item.id);
    ThemeApplier applier(theme);
    applier.apply();
    HomeDashboardScreen home(theme, repository, settings);
    home.resize(900, 760);
    home.show();
    settle();
    DashboardBody* body = home.dashboardBody();
    // With no plans left, the upcoming strip is hidden and the list shows its empty state instead.
    EXPECT_TRUE(body->upcoming()->isHidden());
    EXPECT_TRUE(body->listSection()->emptyState()->isVisible());
    // The spy is connected before the click, so the empty state's add button must emit
    // addPaymentRequested exactly once.
    QSignalSpy add(&home, &HomeDashboardScreen::addPaymentRequested);
    body->listSection()->findChild<QPushButton*>(QStringLiteral("emptyAddButton"))->click();
    EXPECT_EQ(add.size(), 1);
    EXPECT_EQ(cutTexts(body, {QStringLiteral("headerTitle")}), QStringList{});
    saveScreenshot(&home, QStringLiteral("empty_light"));

    body->onTransferButton();
    auto* sheet = home.findChild<BottomSheet*>(QStringLiteral("transferSheet"));
    ASSERT_NE(sheet, nullptr);
    // Waits for the sheet's animations to finish, so its texts are not measured mid-slide.
    ASSERT_TRUE(waits::animationsSettled(sheet));
    EXPECT_EQ(cutTexts(sheet, {QStringLiteral("headerTitle")}), QStringList{});
    saveScreenshot(&home, QStringLiteral("transfer_sheet_light"));
}

} // namespace
