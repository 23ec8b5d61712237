// The payment form, the detail screen with its dialogs, the lock screen, help, the transfer sheet
// and the small dialogs, in light and dark theme, at phone and full width. With
// KAVREL_SCREENSHOT_DIR set every case leaves its picture there.

#include "core/theme/theme_provider.h"
#include "core/utils/settings_store.h"
#include "services/auth_service.h"
#include "services/sync_service.h"
#include "services/tessar_cloud_auth_service.h"
#include "support/fake_biometric_authenticator.h"
#include "support/look_checks.h"
#include "support/record_builders.h"
#include "support/waits.h"
#include "ui/help/help_and_eula_screen.h"
#include "ui/lock/auth_screen.h"
#include "ui/payment/detail/custom_alert_dialog.h"
#include "ui/payment/detail/installment_row.h"
#include "ui/payment/detail/payment_detail_screen.h"
#include "ui/payment/detail/stop_payment_dialog.h"
#include "ui/payment/form/add_edit_payment_screen.h"
#include "ui/style/colors.h"
#include "ui/style/theme_applier.h"
#include "ui/transfer/cloud_login_dialog.h"
#include "ui/transfer/transfer_sheet.h"
#include "ui/ui_fixture.h"
#include "ui/update/update_dialog.h"
#include "ui/widgets/action_confirm_dialog.h"
#include "ui/widgets/bottom_sheet.h"
#include "ui/widgets/eula_dialog.h"
#include "ui/widgets/update_banner.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

class FormsLookTest : public UiFixture {
protected:
    // Applies the current theme's style sheet and palette to the whole application before any
    // widget is built, so every widget made in a test picks them up.
    FormsLookTest() { applier.apply(); }
    // Resets the application-wide style sheet and palette, so tests that run later in the same
    // process start unstyled.
    ~FormsLookTest() override {
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }

    // The first pass handles pending show and layout work, and the second handles the events that
    // work posts, before any picture is taken.
    static void settle() {
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // Changes the mode in the provider and re-applies it at once, so widgets built after this call
    // get the new theme.
    void setDark(bool dark) {
        theme.setThemeMode(dark ? AppThemeMode::dark : AppThemeMode::light);
        applier.apply();
    }

    // Shows `widget` at `size` (its own size when invalid) and keeps its picture.
    static void shoot(QWidget* widget, const QString& name, QSize size = {}) {
        // An invalid size, the default, means the widget's own size hint; the dialogs below are
        // shot this way.
        if (size.isValid())
            widget->resize(size);
        else
            widget->adjustSize();
        widget->show();
        settle();
        saveScreenshot(widget, name);
    }

    // A plan with paid, pending, alerted and cancelled instalments, stopped from the fifth.
    void storeStoppedPlan() {
        // The stop from the fifth instalment is not applied here: the test applies it itself after
        // its first round of pictures.
        store(makeRichPlan());
        repository.toggleInstallmentPaid(QStringLiteral("kasko-i1"), true);
        repository.updateInstallmentCustomAlert(QStringLiteral("kasko-i3"),
                                                DateTime::local(2025, 3, 14, 9, 0),
                                                QStringLiteral("ben@example.com"), true, true);
        // Cancelling the fourth instalment, next to the paid first and the alerted third, gives
        // each row state a place in the pictures.
        repository.cancelInstallment(QStringLiteral("kasko-i4"));
    }

    // The members are declared in this order because each is built from the one before it: the
    // provider reads the store, and the applier reads the provider.
    MemorySettingsStore settings;
    ThemeProvider theme{settings};
    ThemeApplier applier{theme};
};

// Gives the label used both in the failure trace and in picture names such as form_new_dark_380.
const char* modeName(bool dark) {
    return dark ? "dark" : "light";
}

TEST_F(FormsLookTest, PaymentScreensAndDialogs) {
    storeStoppedPlan();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(modeName(dark));
        setDark(dark);
        const QString mode = QString::fromLatin1(modeName(dark));
        // Every screen is rebuilt at each width and theme, so each picture shows a screen built
        // under the current style.
        for (const int width : {380, 1100}) {
            const QString suffix = QStringLiteral("_%1_%2").arg(mode).arg(width);
            AddEditPaymentScreen blank(repository);
            shoot(&blank, QStringLiteral("form_new") + suffix, {width, 1700});
            AddEditPaymentScreen edit(repository, loaded(QStringLiteral("kasko")));
            shoot(&edit, QStringLiteral("form_edit") + suffix, {width, 2300});

            PaymentDetailScreen running(repository, loaded(QStringLiteral("kasko")));
            shoot(&running, QStringLiteral("detail_running") + suffix, {width, 1500});
        }
        // One detail screen at 760 by 900 hosts the three dialogs, and each dialog is shot at its
        // own size hint.
        PaymentDetailScreen detail(repository, loaded(QStringLiteral("kasko")));
        shoot(&detail, QStringLiteral("detail_host_") + mode, {760, 900});
        shoot(detail.confirmDelete(), QStringLiteral("dialog_delete_") + mode);
        shoot(detail.showStopPaymentDialog(), QStringLiteral("dialog_stop_") + mode);
        shoot(detail.showCustomAlertDialog(QStringLiteral("kasko-i3")),
              QStringLiteral("dialog_custom_alert_") + mode);
    }

    // The clock moves one day forward before the stop, so the stop is recorded a day after the
    // plan's other changes.
    clock.advanceSecs(86400);
    repository.stopInstallmentsFromNumber(QStringLiteral("kasko"), 5);
    for (const bool dark : {false, true}) {
        setDark(dark);
        const QString mode = QString::fromLatin1(modeName(dark));
        for (const int width : {380, 900}) {
            PaymentDetailScreen stopped(repository, loaded(QStringLiteral("kasko")));
            shoot(&stopped, QStringLiteral("detail_stopped_%1_%2").arg(mode).arg(width),
                  {width, 1600});
            // The resume confirmation is taken once per theme, at the wider width only.
            if (width == 900)
                shoot(stopped.confirmResume(), QStringLiteral("dialog_resume_") + mode);
        }
    }
}

TEST_F(FormsLookTest, LockHelpSheetAndSmallDialogs) {
    FakeBiometricAuthenticator biometrics;
    AuthService auth{settings, biometrics};
    // The PIN is 1234, so the four 1 digits below make a wrong entry and the second lock picture
    // shows the error state.
    auth.setPinCode(QStringLiteral("1234"));
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(modeName(dark));
        setDark(dark);
        const QString mode = QString::fromLatin1(modeName(dark));
        for (const int width : {380, 1000}) {
            const QString suffix = QStringLiteral("_%1_%2").arg(mode).arg(width);
            AuthScreen lock(auth, [] {});
            shoot(&lock, QStringLiteral("auth") + suffix, {width, 760});
            lock.enterDigit(1);
            lock.enterDigit(1);
            lock.enterDigit(1);
            lock.enterDigit(1);
            shoot(&lock, QStringLiteral("auth_wrong") + suffix, {width, 760});

            HelpAndEulaScreen help;
            shoot(&help, QStringLiteral("help_guide") + suffix, {width, 1500});
            // Index 1 is the second tab, the one pictured as help_eula.
            help.tabs()->setCurrentIndex(1);
            shoot(&help, QStringLiteral("help_eula") + suffix, {width, 1100});

            QWidget host;
            // A plain host widget paints the style sheet's background only with this attribute, so
            // the sheet is seen over a themed page.
            host.setAttribute(Qt::WA_StyledBackground);
            host.resize(width, 760);
            host.show();
            TransferActions actions;
            actions.backup = [] {};
            actions.cloudLogin = [] {};
            // The sheet opens inside the host rather than as a window of its own, so the host is
            // pictured once its animations end; the test stops if they never settle.
            TransferSheet::showTransferOptionsModal(&host, actions);
            ASSERT_TRUE(waits::animationsSettled(&host));
            saveScreenshot(&host, QStringLiteral("transfer_sheet") + suffix);

            UpdateBanner banner;
            banner.showUpdate(QStringLiteral("1.4.0"));
            shoot(&banner, QStringLiteral("update_banner") + suffix, {width, 80});
        }
        // The dialog is built straight from the store, without checkAndShow, so it appears
        // whatever the store holds.
        EulaDialog eula(settings);
        shoot(&eula, QStringLiteral("eula_dialog_") + mode, {480, 640});
        auto* progress = new UpdateProgressDialog; // deletes itself when finished
        progress->setStatus(QStringLiteral("İndiriliyor..."));
        progress->setPercent(40);
        shoot(progress, QStringLiteral("update_progress_") + mode);
        progress->finish();
        auto* login = new CloudLoginDialog(services->cloudAuth(), services->sync(), repository);
        shoot(login, QStringLiteral("cloud_login_") + mode);
        login->close(); // deletes itself
    }
}

// A theme or font-scale change reaches the widgets through the one application sheet: none of
// them keeps a colour or a text size of its own.
TEST_F(FormsLookTest, WidgetsFollowThemeAndFontScale) {
    // Only the first instalment is paid, so row 1 carries the paid line and row 2 the pay button.
    store(makeRichPlan());
    repository.toggleInstallmentPaid(QStringLiteral("kasko-i1"), true);
    PaymentDetailScreen detail(repository, loaded(QStringLiteral("kasko")));
    shoot(&detail, QStringLiteral("follow_before"), {760, 1400});
    FakeBiometricAuthenticator biometrics;
    AuthService auth{settings, biometrics};
    AuthScreen lock(auth, [] {});
    shoot(&lock, QStringLiteral("follow_lock_before"), {420, 760});

    // The same widget pointers are read before and after the switch, so every change must reach
    // widgets that already exist.
    auto* summaryTitle = child<QLabel>(&detail, "summaryTitle");
    auto* lockTitle = child<QLabel>(&lock, "titleLabel");
    QLabel* paidLine = nullptr;
    for (auto* line : child<InstallmentRow>(&detail, "installmentRow1")->findChildren<QLabel*>())
        if (line->text().startsWith(QStringLiteral("Ödendi")))
            paidLine = line;
    ASSERT_NE(paidLine, nullptr);
    QPushButton* pay = child<InstallmentRow>(&detail, "installmentRow2")->actionButton();
    auto* offer = child<QWidget>(&detail, "stopOffer");
    // The fill of a widget as shown on the screen, away from its text and rounded corners
    // (the fills are partly transparent, so the screen's page shows through).
    const auto fill = [&detail](QWidget* widget) {
        // Samples a point 3 pixels in from the left edge at half height, mapped into the detail
        // screen, and grabs the whole screen so the page behind the fill is blended in.
        const QPoint at = widget->mapTo(&detail, QPoint(3, widget->height() / 2));
        return detail.grab().toImage().pixelColor(at);
    };

    // The inked colour of an icon as it would be drawn now.
    const auto ink = [](const QIcon& icon) {
        const QImage image = icon.pixmap(24, 24).toImage();
        // Starts fully transparent, so an icon with no drawn pixel yields alpha 0 and lightness 0.
        QColor strongest(0, 0, 0, 0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() > strongest.alpha())
                    strongest = image.pixelColor(x, y);
        return strongest;
    };
    HelpAndEulaScreen help;
    // The icon is taken once, under the light theme, and rendered again after the switch; the dark
    // check holds only if it computes its pixels when drawn.
    const QIcon tabIcon = help.tabs()->tabIcon(0);

    // These are the light-theme baselines at the normal font scale.
    EXPECT_EQ(summaryTitle->font().pixelSize(), 20);
    EXPECT_LT(ink(tabIcon).lightness(), 100);
    EXPECT_EQ(lockTitle->font().pixelSize(), 31); // 2.2 × the body size
    EXPECT_EQ(paidLine->palette().color(QPalette::WindowText), AppColors::successDark);
    EXPECT_EQ(fill(pay), QColor(0xE0E0E0));
    EXPECT_GT(fill(offer).lightness(), 200);

    theme.setThemeMode(AppThemeMode::dark);
    // Unlike setDark, nothing here calls apply(), so the new sheet must reach the widgets through
    // the provider's change alone.
    theme.setFontScale(ThemeProvider::kLargeFontScale);
    settle();
    saveScreenshot(&detail, QStringLiteral("follow_after"));
    saveScreenshot(&lock, QStringLiteral("follow_lock_after"));

    // The larger scale grows both titles by about the same factor: 20 to 23 pixels, and 31 to 35.
    EXPECT_EQ(summaryTitle->font().pixelSize(), 23);
    EXPECT_EQ(lockTitle->font().pixelSize(), 35);
    EXPECT_GT(paidLine->palette().color(QPalette::WindowText).lightness(), 110)
        << "dark green on a dark card";
    // The fills must darken too: the pay button from E0E0E0 to a lightness below 100, and the
    // offer from above 200 to below 80.
    EXPECT_LT(fill(pay).lightness(), 100);
    EXPECT_LT(fill(offer).lightness(), 80);
    EXPECT_GT(ink(tabIcon).lightness(), 180) << "a tab icon kept the light theme's ink";
}

} // namespace
