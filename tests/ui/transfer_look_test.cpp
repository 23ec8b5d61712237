// The transfer sheet with its entries wired and the cloud login dialog, light and dark, idle and
// busy. Checks that no text is cut; with KAVREL_SCREENSHOT_DIR set it also saves the pictures.

#include "core/config/setting_keys.h"
#include "platform/file_dialogs.h"
#include "services/backup_service.h"
#include "services/sync_service.h"
#include "services/tessar_cloud_auth_service.h"
#include "support/cloud_doubles.h"
#include "support/look_checks.h"
#include "support/pocketbase_test_server.h"
#include "support/waits.h"
#include "ui/main_window/home_dashboard_screen.h"
#include "ui/style/theme_applier.h"
#include "ui/transfer/cloud_login_dialog.h"
#include "ui/transfer/transfer_commands.h"
#include "ui/widgets/bottom_sheet.h"
#include "ui/widgets/eula_dialog.h"

#include "dashboard_fixture.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace {

// Started before the services, which take its address.
struct LocalCloud {
    PocketBaseTestServer server;
    // Only serverUrl is filled in; every other SyncConfig field keeps its default.
    SyncConfig config() const {
        SyncConfig config;
        config.serverUrl = server.url();
        return config;
    }
};

// C++ builds bases in declaration order, so LocalCloud and its server exist before
// DashboardFixture(config()) runs; listing DashboardFixture first would call server.url() on a
// server not yet constructed.
class TransferLookTest : public LocalCloud, public DashboardFixture {
protected:
    TransferLookTest()
        : DashboardFixture(config()) {}

    // Runs after both base constructors, so the agreement flag is stored and the repository
    // initialized before the test body builds any screen.
    void SetUp() override {
        settings.setBool(SettingKeys::eulaAccepted.key(), true);
        repository.initialize();
    }
    // ThemeApplier::apply changes the application-wide stylesheet and palette; resetting both
    // keeps later tests in the process from inheriting the last theme.
    void TearDown() override {
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }

    // A member, so it is built after both bases and can take the services and repository they own;
    // its actionsFor result is what the sheet's entries run.
    TransferCommands commands{services->backup(), services.dialogs(), repository,
                              services->cloudAuth(), services->sync()};
};

TEST_F(TransferLookTest, SheetAndLoginDialogFitLightAndDark) {
    ThemeApplier applier(theme);
    // Each mode gets a fresh HomeDashboardScreen built after apply(), so the widgets are created
    // under that mode's style rather than restyled.
    for (const AppThemeMode mode : {AppThemeMode::light, AppThemeMode::dark}) {
        const QString suffix =
            mode == AppThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark");
        SCOPED_TRACE(suffix.toStdString());
        theme.setThemeMode(mode);
        applier.apply();
        HomeDashboardScreen home(theme, repository, settings);
        // The actions are wired before the sheet opens, which is why every button found in the
        // sheet is expected to be enabled.
        home.dashboardBody()->setTransferActions(commands.actionsFor(home.dashboardBody()));
        home.resize(900, 760);
        home.show();
        settle();

        home.dashboardBody()->onTransferButton();
        auto* sheet = home.findChild<BottomSheet*>(QStringLiteral("transferSheet"));
        ASSERT_NE(sheet, nullptr);
        // Text is measured only after the rise animation ends; mid-animation geometry would give
        // wrong cut-text results and pictures.
        ASSERT_TRUE(waits::animationsSettled(sheet));
        for (QPushButton* entry : sheet->findChildren<QPushButton*>())
            EXPECT_TRUE(entry->isEnabled()) << entry->objectName().toStdString();
        // cutTexts lists texts that do not fit their widgets, so the empty list means nothing is
        // clipped.
        EXPECT_EQ(cutTexts(sheet), QStringList{});
        saveScreenshot(&home, QStringLiteral("transfer_sheet_wired_") + suffix);

        // The login dialog is created as a child of home, which is how findChild reaches it.
        sheet->findChild<QPushButton*>(QStringLiteral("cloudLoginOption"))->click();
        auto* dialog = home.findChild<CloudLoginDialog*>();
        ASSERT_NE(dialog, nullptr);
        settle();
        EXPECT_EQ(cutTexts(dialog), QStringList{});
        saveScreenshot(dialog, QStringLiteral("cloud_login_") + suffix);

        // The busy look, while the server takes its time to refuse.
        server.addFault({"POST",
                         "auth-with-password",
                         0,
                         {},
                         "application/json",
                         std::chrono::milliseconds(400),
                         1});
        dialog->emailField()->setText(QStringLiteral("yonetici@example.com"));
        dialog->passwordField()->setText(QStringLiteral("gizli"));
        // The fault added above holds back one password-login POST for 400 ms, so right after the
        // click the dialog is still busy and its spinner can be checked and captured.
        dialog->loginButton()->click();
        EXPECT_TRUE(dialog->isSpinnerShown());
        saveScreenshot(dialog, QStringLiteral("cloud_login_busy_") + suffix);
        // Polls until the delayed refusal arrives and the dialog leaves its busy state, so the
        // refused look can be saved.
        ASSERT_TRUE(waits::until([&] { return !dialog->isBusy(); }));
        saveScreenshot(&home, QStringLiteral("cloud_login_refused_") + suffix);
        delete dialog;
    }
}

} // namespace
