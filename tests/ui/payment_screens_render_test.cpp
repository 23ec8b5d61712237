// Renders the payment screens with the program's theme. The pictures go to the folder named by
// KAVREL_RENDER_DIR (none are written without it); the checks hold either way. That the
// screens fit without sideways scrolling is checked in layout_fit_look_test.cpp.

#include "core/theme/theme_provider.h"
#include "core/utils/settings_store.h"
#include "support/record_builders.h"
#include "ui/payment/detail/custom_alert_dialog.h"
#include "ui/payment/detail/payment_detail_screen.h"
#include "ui/payment/detail/stop_payment_dialog.h"
#include "ui/payment/form/add_edit_payment_screen.h"
#include "ui/payment/history/history_archive_screen.h"
#include "ui/style/theme_applier.h"
#include "ui/ui_fixture.h"
#include "ui/widgets/action_confirm_dialog.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The members are declared in the order settings, theme, applier, so all three exist when the
// constructor body calls apply(). The theme reads an in-memory store, so no real user settings are
// touched. The destructor clears the application style sheet again.
class PaymentScreensRenderTest : public UiFixture {
protected:
    PaymentScreensRenderTest() { applier.apply(); }
    ~PaymentScreensRenderTest() override { qApp->setStyleSheet(QString()); }

    // A valid size is applied exactly. The default, an invalid QSize, makes the widget take its
    // size hint instead, as the dialogs below do. processEvents lets layout and polish run before
    // grab().
    void render(QWidget* widget, const QString& name, QSize size = {}) {
        if (size.isValid())
            widget->resize(size);
        else
            widget->adjustSize();
        widget->show();
        QCoreApplication::processEvents();
        const QString dir = qEnvironmentVariable("KAVREL_RENDER_DIR");
        if (!dir.isEmpty()) {
            // mkpath creates any missing parent folders and also succeeds when the folder already
            // exists.
            QDir().mkpath(dir);
            EXPECT_TRUE(
                widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
        }
    }
    MemorySettingsStore settings;
    ThemeProvider theme{settings};
    ThemeApplier applier{theme};
};

TEST_F(PaymentScreensRenderTest, Form) {
    AddEditPaymentScreen narrow(repository);
    render(&narrow, QStringLiteral("form_new_narrow"), {480, 1700});
    // At 480 pixels wide the form keeps one column. At 1100 pixels further down it switches to
    // two.
    EXPECT_FALSE(narrow.isTwoColumn());
    narrow.findChild<QPushButton*>(QStringLiteral("typeOneTime"))->click();
    render(&narrow, QStringLiteral("form_onetime_narrow"), {480, 1200});

    AddEditPaymentScreen wide(repository);
    wide.findChild<QPushButton*>(QStringLiteral("countChip6"))->click();
    QLineEdit* monthly = wide.findChild<QLineEdit*>(QStringLiteral("monthlyAmountField"));
    // setText does not emit textEdited, because Qt sends that signal only for user edits. The
    // signal is emitted by hand so the form takes up the amount.
    monthly->setText(QStringLiteral("250"));
    Q_EMIT monthly->textEdited(monthly->text());
    render(&wide, QStringLiteral("form_new_wide"), {1100, 1050});
    EXPECT_TRUE(wide.isTwoColumn());

    store(makeRichPlan());
    // The first instalment is marked paid before the edit form is built, so the pictures show a
    // plan with a paid instalment.
    repository.toggleInstallmentPaid(QStringLiteral("kasko-i1"), true);
    AddEditPaymentScreen edit(repository, loaded(QStringLiteral("kasko")));
    render(&edit, QStringLiteral("form_edit_wide"), {1100, 1250});
    // The same edit form is rendered again at a narrower width, reusing the widget and its data.
    render(&edit, QStringLiteral("form_edit_narrow"), {560, 2300});
}

TEST_F(PaymentScreensRenderTest, DetailAndDialogs) {
    store(makeRichPlan());
    // Two paid instalments and a custom alert on the third give the first screen mixed states.
    // Later the fourth is cancelled and payments stop from number five for the second screen.
    repository.toggleInstallmentPaid(QStringLiteral("kasko-i1"), true);
    repository.toggleInstallmentPaid(QStringLiteral("kasko-i2"), true);
    repository.updateInstallmentCustomAlert(QStringLiteral("kasko-i3"),
                                            DateTime::local(2025, 3, 14, 9, 0),
                                            QStringLiteral("ben@example.com"), true, true);
    PaymentDetailScreen running(repository, loaded(QStringLiteral("kasko")));
    render(&running, QStringLiteral("detail_running"), {760, 1500});

    // Each dialog method returns the dialog it opened, so the dialog can be rendered without
    // searching the children. No size is passed, so each dialog takes its size hint.
    render(running.confirmDelete(), QStringLiteral("dialog_delete"));
    render(running.confirmStopFromHere(QStringLiteral("kasko"), 4),
           QStringLiteral("dialog_stop_from_here"));
    render(running.showStopPaymentDialog(), QStringLiteral("dialog_stop"));
    CustomAlertDialog* alert = running.showCustomAlertDialog(QStringLiteral("kasko-i3"));
    render(alert, QStringLiteral("dialog_custom_alert"));

    repository.cancelInstallment(QStringLiteral("kasko-i4"));
    // One day passes on the fixture's clock between the cancellation and the stop.
    clock.advanceSecs(86400);
    repository.stopInstallmentsFromNumber(QStringLiteral("kasko"), 5);
    // A new screen is built from the reloaded plan, because the first one was made before the
    // stop.
    PaymentDetailScreen stopped(repository, loaded(QStringLiteral("kasko")));
    render(&stopped, QStringLiteral("detail_stopped"), {760, 1500});
    render(stopped.confirmResume(), QStringLiteral("dialog_resume"));
    render(&stopped, QStringLiteral("detail_stopped_narrow"), {380, 1800});
}

TEST_F(PaymentScreensRenderTest, History) {
    store(makeRichPlan());
    PaymentItem other = makeItem(QStringLiteral("netflix"), 12, QDate(2025, 1, 1));
    other.title = QStringLiteral("Netflix Aboneliği");
    other.categoryId = QStringLiteral("cat_digera");
    other.currency = QStringLiteral("USD");
    store(other);
    // Three days pass before each payment, so the five payments carry different paid times.
    for (const char* id : {"kasko-i1", "netflix-i1", "kasko-i2", "netflix-i2", "netflix-i3"}) {
        clock.advanceSecs(3 * 86400);
        repository.toggleInstallmentPaid(QString::fromLatin1(id), true);
    }
    HistoryArchiveScreen history(repository);
    render(&history, QStringLiteral("history_rows"), {600, 560});
    // There is one row per paid instalment: two of kasko and three of the other plan make five.
    EXPECT_EQ(history.model()->rowCount(), 5);
    // No payment falls in 2019, so choosing that year shows the empty state.
    history.setSelectedYear(2019);
    render(&history, QStringLiteral("history_empty"), {600, 560});
    EXPECT_TRUE(history.isEmptyShown());
}

} // namespace
