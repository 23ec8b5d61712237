// The dashboard's side of updates: the periodic check after the first frame, the banner, the
// dialog with its postponement, and the download with its progress dialog.

#include "core/config/setting_keys.h"
#include "core/theme/theme_provider.h"
#include "core/utils/settings_store.h"
#include "data/repositories/payment_repository.h"
#include "platform/installer_verifier.h"
#include "platform/package_installer.h"
#include "services/update_service.h"
#include "support/test_services.h"
#include "support/test_signing_key.h"
#include "support/update_site_test_server.h"
#include "support/waits.h"
#include "ui/main_window/home_dashboard_screen.h"
#include "ui/style/snack.h"
#include "ui/style/theme_applier.h"
#include "ui/update/update_dialog.h"
#include "ui/update/update_presenter.h"
#include "ui/widgets/eula_dialog.h"
#include "ui/widgets/update_banner.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Stands in for the platform installer: it records each package path and returns a manual hand-off
// carrying an install command. Because endsProgram() is false, the program keeps running after the
// hand-off.
class ManualInstaller final : public PackageInstaller {
public:
    // The download is saved under this name in the download folder, which is the path the install
    // test expects.
    QString packageFileName() const override { return QStringLiteral("kavrel-update.deb"); }
    bool endsProgram() const override { return false; }
    QCoro::Task<InstallHandOff> install(const QString& packagePath) override {
        installed.append(packagePath);
        co_return InstallHandOff{InstallHandOff::Kind::manual,
                                 QStringLiteral("sudo apt install ") + packagePath};
    }
    QStringList installed;
};

// Returns the first visible top-level widget with that object name and type. Hidden ones are
// skipped, so a dialog that closed but has not yet been deleted reads as absent.
template <typename T> T* topLevel(const char* name) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(name) && widget->isVisible())
            if (auto* typed = qobject_cast<T*>(widget))
                return typed;
    }
    return nullptr;
}

// Does nothing unless the environment variable is set; the name carries the extension, from which
// QPixmap::save picks the format.
void saveShot(QWidget* widget, const QString& name) {
    const QString dir = qEnvironmentVariable("KAVREL_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        widget->grab().save(QDir(dir).filePath(name));
}

class UpdateDialogTest : public ::testing::Test {
protected:
    // Serves a manifest offering 1.4.0 with a site-relative download path, a 200 KiB package, and
    // a base64 signature of exactly those bytes made with the test key. At 1.3.5, the current
    // version is older. The 10 ms first-check delay makes the check follow the first frame
    // quickly.
    UpdateDialogTest() {
        settings.set(SettingKeys::eulaAccepted, true);
        const QByteArray package(200 * 1024, 'k');
        site.put("/linux.json", QByteArray(R"([{"product_code":"orvanta-pro","version":"1.4.0",)"
                                           R"("download_url":"/indir/kavrel.deb"}])"));
        site.put("/indir/kavrel.deb", package);
        site.put("/indir/kavrel.deb.sig", key.sign(package).toBase64());
        config.manifestUrl = site.url("/linux.json");
        config.siteUrl = site.url();
        config.currentVersion = QStringLiteral("1.3.5");
        config.downloadFolder = folder.path();
        config.firstCheckDelay = 10ms;
    }
    // Dialogs left open as top-level windows are deleted now, and the posted deferred deletes are
    // flushed, so the next test's topLevel search cannot find them.
    ~UpdateDialogTest() override {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(widget))
                widget->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // connectUpdates runs before show(), so the first frame already reaches the update service.
    HomeDashboardScreen& openScreen(UpdateService& updates, int width = 900) {
        screen = std::make_unique<HomeDashboardScreen>(theme, repository, settings);
        connectUpdates(*screen, updates);
        screen->resize(width, 700);
        screen->show();
        return *screen;
    }

    // Declaration order matters: key precedes verifier, which takes its public key, and services
    // precedes the repository and settings references. screen is declared last, so it is destroyed
    // first, while what it uses still exists.
    UpdateSiteTestServer site;
    TestSigningKey key;
    std::unique_ptr<InstallerVerifier> verifier = createInstallerVerifier(key.publicKeyHex());
    ManualInstaller installer;
    QTemporaryDir folder;
    UpdateConfig config;
    TestServices services;
    PaymentRepository& repository = services->repository();
    SettingsStore& settings = services->settings();
    ThemeProvider theme{settings};
    ThemeApplier applier{theme};
    std::unique_ptr<HomeDashboardScreen> screen;
};

TEST_F(UpdateDialogTest, FirstFrameStartsTheCheckThatOpensTheDialogAndTheBanner) {
    UpdateService updates(*verifier, installer, config);
    HomeDashboardScreen& home = openScreen(updates);

    QDialog* dialog = nullptr;
    // The lambda stores the match in dialog while it polls, so the found widget is available
    // afterwards.
    ASSERT_TRUE(waits::until([&] { return (dialog = topLevel<QDialog>("updateDialog")); }));
    EXPECT_TRUE(updates.isPeriodicCheckRunning());
    EXPECT_TRUE(home.updateBanner()->isVisible());
    EXPECT_EQ(home.updateBanner()->findChild<QLabel*>(QStringLiteral("updateBannerTitle"))->text(),
              QStringLiteral("🚀 Yeni Sürüm Yayında: v1.4.0"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("updateVersions"))->text(),
              QStringLiteral("Mevcut: v1.3.5 ➔ Yeni: v1.4.0"));
    saveShot(dialog, QStringLiteral("update_dialog.png"));

    // A second request while it is open opens nothing more.
    showUpdateDialog(&home, updates, *updates.availableUpdate());
    int open = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        open += widget->objectName() == u"updateDialog" && widget->isVisible();
    EXPECT_EQ(open, 1);

    // "Daha Sonra" postpones 1.4.0: the automatic dialog stays away, the banner still opens it.
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("updateLaterButton")),
                      Qt::LeftButton);
    // "Daha Sonra" closes the dialog and records 1.4.0 as postponed.
    EXPECT_FALSE(updates.isDialogShowing());
    EXPECT_EQ(updates.postponedVersion(), QStringLiteral("1.4.0"));
    // waitFor runs a whole check to completion. It finds 1.4.0 again, but the postponement keeps
    // the callback from leaving a dialog open.
    QCoro::waitFor(updates.checkAndNotify(
        [&](const UpdateInfo& info) { showUpdateDialog(&home, updates, info); }));
    EXPECT_EQ(topLevel<QDialog>("updateDialog"), nullptr);
    // The banner's button opens the dialog even while the version is postponed.
    QTest::mouseClick(home.findChild<QPushButton*>(QStringLiteral("updateBannerInstall")),
                      Qt::LeftButton);
    EXPECT_NE(topLevel<QDialog>("updateDialog"), nullptr);

    // Destroying the screen stops the periodic check it started.
    screen.reset();
    EXPECT_FALSE(updates.isPeriodicCheckRunning());
}

TEST_F(UpdateDialogTest, TheCheckWaitsUntilTheAgreementIsAccepted) {
    // Without the flag the agreement dialog appears first, and the site gets no request until it
    // is accepted.
    settings.unset(SettingKeys::eulaAccepted);
    UpdateService updates(*verifier, installer, config);
    openScreen(updates);
    EulaDialog* agreement = nullptr;
    ASSERT_TRUE(waits::until([&] { return (agreement = topLevel<EulaDialog>("eulaDialog")); }));
    EXPECT_FALSE(updates.isPeriodicCheckRunning());
    EXPECT_TRUE(site.requests().empty());

    // The box must be ticked before accept is clicked.
    agreement->checkBox()->setChecked(true);
    QTest::mouseClick(agreement->acceptButton(), Qt::LeftButton);
    // Checked right after the click, with no wait, so accepting starts the periodic check
    // synchronously.
    EXPECT_TRUE(updates.isPeriodicCheckRunning());
    EXPECT_TRUE(waits::until([&] { return topLevel<QDialog>("updateDialog") != nullptr; }));
}

TEST_F(UpdateDialogTest, UpdateNowDownloadsVerifiesAndOffersTheInstallCommand) {
    UpdateService updates(*verifier, installer, config);
    HomeDashboardScreen& home = openScreen(updates);
    QDialog* dialog = nullptr;
    ASSERT_TRUE(waits::until([&] { return (dialog = topLevel<QDialog>("updateDialog")); }));

    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("updateNowButton")),
                      Qt::LeftButton);
    // The progress dialog is already visible when the click returns.
    auto* progress = topLevel<UpdateProgressDialog>("updateProgressDialog");
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->status(), QStringLiteral("Güncelleme paketi indiriliyor..."));
    // Escape does not close it.
    QTest::keyClick(progress, Qt::Key_Escape);
    EXPECT_TRUE(progress->isVisible());

    QDialog* manual = nullptr;
    ASSERT_TRUE(
        waits::until([&] { return (manual = topLevel<QDialog>("updateManualInstallDialog")); }));
    // By the time the manual-install dialog is up, the progress dialog has been closed.
    EXPECT_EQ(topLevel<UpdateProgressDialog>("updateProgressDialog"), nullptr);
    const QString package = QDir(folder.path()).filePath(QStringLiteral("kavrel-update.deb"));
    // The verified package was handed to the installer once, at folder/kavrel-update.deb, and the
    // dialog shows the same command the installer returned.
    EXPECT_EQ(installer.installed, QStringList{package});
    EXPECT_EQ(manual->findChild<QLineEdit*>(QStringLiteral("updateInstallCommand"))->text(),
              QStringLiteral("sudo apt install ") + package);
    saveShot(manual, QStringLiteral("update_manual_install.png"));
    (void)home;
}

TEST_F(UpdateDialogTest, AFailedDownloadClosesTheProgressAndShowsTheReason) {
    // The signature is over other bytes, so verification of the served package fails.
    site.put("/indir/kavrel.deb.sig", key.sign("başka bir paket").toBase64());
    UpdateService updates(*verifier, installer, config);
    HomeDashboardScreen& home = openScreen(updates);
    // The first frame starts the periodic check; the download below comes after it.
    ASSERT_TRUE(waits::until([&] { return updates.isPeriodicCheckRunning(); }));

    // Downloads straight from the package URL, without going through the update dialog.
    performInPlaceUpdate(&home, updates, site.url("/indir/kavrel.deb"));
    ASSERT_TRUE(waits::until([&] { return Snack::current(&home) != nullptr; }));
    // The snack starts with the failure prefix; the full text is printed if it does not.
    EXPECT_TRUE(Snack::current(&home)->text().startsWith(
        QStringLiteral("Güncelleme indirilemedi: Paketin imzası")))
        << Snack::current(&home)->text().toStdString();
    EXPECT_EQ(topLevel<UpdateProgressDialog>("updateProgressDialog"), nullptr);
    EXPECT_TRUE(installer.installed.isEmpty());
    // Nothing the installer received, and no file left in the download folder after the failed
    // verification.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(UpdateDialogTest, NarrowWindowKeepsTheBannerAndTheDialogInside) {
    UpdateService updates(*verifier, installer, config);
    HomeDashboardScreen& home = openScreen(updates, 380);
    QDialog* dialog = nullptr;
    ASSERT_TRUE(waits::until([&] { return (dialog = topLevel<QDialog>("updateDialog")); }));
    // At a width of 380 the update dialog is no wider than the window.
    EXPECT_LE(dialog->width(), home.width()) << home.width();
    EXPECT_EQ(home.width(), 380);
    auto* install = home.findChild<QPushButton*>(QStringLiteral("updateBannerInstall"));
    // The install button's right edge stays within the banner, so the button is not pushed out.
    EXPECT_LE(install->geometry().right(), home.updateBanner()->width());
    saveShot(&home, QStringLiteral("update_banner_narrow.png"));
    saveShot(dialog, QStringLiteral("update_dialog_narrow.png"));
}

TEST(UpdateProgressDialogTest, BusyAtZeroThenFilledWithThePercentage) {
    UpdateProgressDialog dialog;
    auto* bar = dialog.findChild<QProgressBar*>(QStringLiteral("updateProgressBar"));
    auto* text = dialog.findChild<QLabel*>(QStringLiteral("updateProgressPercent"));
    // A QProgressBar with maximum 0 (and minimum 0) shows a busy indicator; setPercent switches it
    // to a 0 to 100 bar.
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_EQ(text->text(), QStringLiteral("%0 Tamamlandı"));
    dialog.setPercent(42);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 42);
    EXPECT_EQ(text->text(), QStringLiteral("%42 Tamamlandı"));
    // The width is fixed at 420 and the height follows the size hint, so the saved picture has a
    // fixed width.
    dialog.resize(420, dialog.sizeHint().height());
    saveShot(&dialog, QStringLiteral("update_progress.png"));
}

} // namespace
