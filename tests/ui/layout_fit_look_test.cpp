// Looks that went wrong on real screens: sideways scrolling at phone widths, spare height spread
// into the dashboard's gaps, preview rows that vanished after a change, an unreadable date
// picker opened over the dialog that asked for it. With KAVREL_SCREENSHOT_DIR set each case
// also leaves its picture there.

#include "core/config/setting_keys.h"
#include "core/theme/theme_provider.h"
#include "core/utils/settings_store.h"
#include "services/default_data_service.h"
#include "support/look_checks.h"
#include "support/record_builders.h"
#include "ui/dashboard/dashboard_body.h"
#include "ui/dashboard/payment_list_section.h"
#include "ui/main_window/home_dashboard_screen.h"
#include "ui/payment/detail/custom_alert_dialog.h"
#include "ui/payment/detail/payment_detail_screen.h"
#include "ui/payment/form/add_edit_payment_screen.h"
#include "ui/style/theme_applier.h"
#include "ui/ui_fixture.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

class LayoutFitLookTest : public UiFixture {
protected:
    // Styles the whole application with the current theme before any screen in the test is built.
    LayoutFitLookTest() { applier.apply(); }
    // Removes the application-wide styling again, so later tests in the process do not inherit it.
    ~LayoutFitLookTest() override {
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }

    // A second pass runs the events the first pass posts, so sizes and paints are final before any
    // measuring.
    static void settle() {
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // The rich sample plan with longer texts and wider amounts, to find what gets cut.
    PaymentItem richPlan() {
        // The title and notes are lengthened to widen the text rows, and the sixth instalment's
        // amount and the total are raised to widen the amount columns.
        PaymentItem item = makeRichPlan();
        item.title = QStringLiteral("Kasko Poliçesi 2025 — Örnek Sigorta A.Ş. yıllık poliçe");
        item.notes = QStringLiteral("Poliçe No: 123-456-789-000, Acente: Örnek Sigorta");
        item.installments[5].amount = 1180.55;
        item.totalAmount = 1680.55;
        return item;
    }

    MemorySettingsStore settings;
    ThemeProvider theme{settings};
    ThemeApplier applier{theme};
};

// The payment screens at every width they were seen at: nothing scrolls sideways and nothing
// ends past the right edge.
enum class FitScreen { newForm, newFormWithSchedule, editForm, runningDetail, stoppedDetail };

// Describes one screen kind at one window size; name becomes both the test-name suffix and the
// picture name, so it holds only letters and digits.
struct FitCase {
    const char* name;
    FitScreen screen;
    QSize size;
};

// The widths 380, 400 and 420 cover phone screens, and the wider cases cover full windows.
const FitCase kFitCases[] = {
    {"newForm480", FitScreen::newForm, {480, 1700}},
    {"newFormWithSchedule1100", FitScreen::newFormWithSchedule, {1100, 1050}},
    {"editForm380", FitScreen::editForm, {380, 900}},
    {"editForm400", FitScreen::editForm, {400, 900}},
    {"editForm420", FitScreen::editForm, {420, 900}},
    {"editForm560", FitScreen::editForm, {560, 2300}},
    {"editForm1100", FitScreen::editForm, {1100, 1250}},
    {"runningDetail380", FitScreen::runningDetail, {380, 900}},
    {"runningDetail400", FitScreen::runningDetail, {400, 900}},
    {"runningDetail420", FitScreen::runningDetail, {420, 900}},
    {"runningDetail1100", FitScreen::runningDetail, {1100, 1500}},
    {"stoppedDetail380", FitScreen::stoppedDetail, {380, 1800}},
    {"stoppedDetail900", FitScreen::stoppedDetail, {900, 1600}},
};

class PaymentScreensFitTest : public LayoutFitLookTest,
                              public ::testing::WithParamInterface<FitCase> {
protected:
    // Each parameter runs in a fresh fixture, so the plan is stored once per case; the new-form
    // kinds need no stored plan.
    std::unique_ptr<QWidget> makeScreen(FitScreen screen) {
        if (screen == FitScreen::newForm || screen == FitScreen::newFormWithSchedule) {
            auto form = std::make_unique<AddEditPaymentScreen>(repository);
            if (screen == FitScreen::newFormWithSchedule) {
                form->findChild<QPushButton*>(QStringLiteral("countChip6"))->click();
                auto* monthly = form->findChild<QLineEdit*>(QStringLiteral("monthlyAmountField"));
                // setText does not emit textEdited, so the signal is sent by hand to make the form
                // react as it would to typing.
                monthly->setText(QStringLiteral("250"));
                Q_EMIT monthly->textEdited(monthly->text());
            }
            return form;
        }
        store(richPlan());
        repository.toggleInstallmentPaid(QStringLiteral("kasko-i1"), true);
        if (screen == FitScreen::editForm)
            return std::make_unique<AddEditPaymentScreen>(repository,
                                                          loaded(QStringLiteral("kasko")));
        if (screen == FitScreen::stoppedDetail) {
            // The stopped case cancels the fourth instalment, moves the clock a day and then stops
            // from the fifth.
            repository.cancelInstallment(QStringLiteral("kasko-i4"));
            clock.advanceSecs(86400);
            repository.stopInstallmentsFromNumber(QStringLiteral("kasko"), 5);
        }
        return std::make_unique<PaymentDetailScreen>(repository, loaded(QStringLiteral("kasko")));
    }
};

TEST_P(PaymentScreensFitTest, WithoutSidewaysScrolling) {
    const FitCase& fit = GetParam();
    std::unique_ptr<QWidget> screen = makeScreen(fit.screen);
    screen->resize(fit.size);
    screen->show();
    settle();
    // The width must stay as requested; a wider minimum width would make the window grow and hide
    // the overflow.
    EXPECT_EQ(screen->width(), fit.size.width());
    // An empty list means no widget reaches past the right edge.
    EXPECT_EQ(sidewaysOverflow(screen.get()), QStringList{});
    saveScreenshot(screen.get(), QStringLiteral("fit_") + QString::fromLatin1(fit.name));
}

INSTANTIATE_TEST_SUITE_P(PaymentScreens, PaymentScreensFitTest, ::testing::ValuesIn(kFitCases),
                         [](const ::testing::TestParamInfo<FitCase>& info) {
                             // Uses the case's name as the suffix, giving test names such as
                             // PaymentScreens/PaymentScreensFitTest.WithoutSidewaysScrolling/editForm380.
                             return std::string(info.param.name);
                         });

TEST_F(LayoutFitLookTest, ShortDashboardListKeepsItsGapsAndDoesNotJump) {
    // Accepting the agreement first keeps its dialog from opening over the dashboard.
    settings.setBool(SettingKeys::eulaAccepted.key(), true);
    DefaultDataService(db, settings).seedDefaultDataIfEmpty();
    repository.initialize();
    // The search leaves a short list inside a tall 1400-pixel window, so there is spare height
    // that could be spread into the gaps.
    repository.setSearchQuery(QStringLiteral("Netflix"));
    HomeDashboardScreen home(theme, repository, settings);
    home.resize(420, 1400);
    home.show();
    settle();
    DashboardBody* body = home.dashboardBody();
    PaymentListSection* list = body->listSection();
    auto* column = body->findChild<QWidget*>(QStringLiteral("dashboardColumn"));
    ASSERT_NE(column, nullptr);
    // Neither the column's layout nor the list's may report a gap that took up spare height.
    EXPECT_EQ(spreadGaps(qobject_cast<QBoxLayout*>(column->layout())), QStringList{});
    EXPECT_EQ(spreadGaps(qobject_cast<QBoxLayout*>(list->layout())), QStringList{});
    saveScreenshot(&home, QStringLiteral("dashboard_short_list_collapsed"));

    auto* title = list->findChild<QWidget*>(QStringLiteral("listTitle"));
    // Records the title's position in window coordinates before expanding; expanding must add rows
    // below it without moving it.
    const int titleTop = title->mapTo(&home, QPoint(0, 0)).y();
    body->state().toggleExpandAll(list->groupCategoryIds());
    settle();
    EXPECT_EQ(title->mapTo(&home, QPoint(0, 0)).y(), titleTop) << "the page jumped";
    EXPECT_EQ(spreadGaps(qobject_cast<QBoxLayout*>(list->layout())), QStringList{});
    saveScreenshot(&home, QStringLiteral("dashboard_short_list_open"));
}

TEST_F(LayoutFitLookTest, PreviewShowsItsRowsAfterEveryChange) {
    AddEditPaymentScreen form(repository);
    form.resize(1100, 1000);
    form.show();
    settle();
    for (const char* chip : {"countChip6", "countChip3", "countChip12"}) {
        SCOPED_TRACE(chip);
        form.findChild<QPushButton*>(QString::fromLatin1(chip))->click();
        settle();
        auto* rows = form.findChild<QWidget*>(QStringLiteral("previewRows"));
        ASSERT_NE(rows, nullptr);
        // The rows widget is the scroll area's content: its parent is the viewport, and the
        // viewport's parent is the area.
        auto* area = qobject_cast<QScrollArea*>(rows->parentWidget()->parentWidget());
        ASSERT_NE(area, nullptr);
        const int count = form.model().previewCount();
        // Preview rows are numbered from 1 to the preview count.
        for (int k = 1; k <= count; ++k) {
            auto* row = rows->findChild<QWidget*>(QStringLiteral("previewRow%1").arg(k));
            ASSERT_NE(row, nullptr) << k;
            EXPECT_TRUE(row->isVisible()) << k;
        }
        // At least the first three rows show without scrolling.
        auto* third = rows->findChild<QWidget*>(QStringLiteral("previewRow3"));
        // The third row's bottom edge, in viewport coordinates, must lie within the viewport's
        // height; every chip used gives at least three rows.
        EXPECT_LE(third->mapTo(area->viewport(), QPoint(0, third->height())).y(),
                  area->viewport()->height());
    }
    saveScreenshot(&form, QStringLiteral("form_preview_after_change"));
}

TEST_F(LayoutFitLookTest, DatePickerIsReadableAndOpensBesideItsField) {
    PaymentItem item = makeItem(QStringLiteral("p"), 3, QDate(2025, 4, 5));
    store(item);
    PaymentDetailScreen detail(repository, loaded(QStringLiteral("p")));
    detail.resize(800, 900);
    detail.show();
    settle();
    CustomAlertDialog* alert = detail.showCustomAlertDialog(QStringLiteral("p-i1"));
    ASSERT_NE(alert, nullptr);
    alert->show();
    settle();
    auto* dateBox = alert->findChild<QPushButton*>(QStringLiteral("alertDateBox"));
    ASSERT_NE(dateBox, nullptr);

    bool checkedDate = false;
    bool checkedTime = false;
    // The timer is queued before the click because the picker runs its own modal loop: the click
    // returns only once the picker closes, and the timer fires inside that loop.
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // If the active modal widget is still the alert, no picker has opened.
        if (picker == alert)
            picker = nullptr;
        ASSERT_NE(picker, nullptr);
        // Closed whatever the checks find, or the test would wait for ever.
        const auto close = qScopeGuard([picker] { picker->accept(); });
        settle();
        saveScene({&detail, alert, picker}, QStringLiteral("date_picker_light"));
        for (const char* name : {"qt_calendar_monthbutton", "qt_calendar_yearbutton"}) {
            auto* button = picker->findChild<QToolButton*>(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr) << name;
            EXPECT_GE(textContrast(button), 3.0) << name;
        }
        // Its buttons keep their own look: no style of the field that opened it reaches them.
        for (QPushButton* button : picker->findChildren<QPushButton*>()) {
            if (button->property("role").toString() == u"primaryButton") {
                EXPECT_GE(textContrast(button), 3.0) << button->text().toStdString();
            }
        }
        // Beside the field, not over the dialog's title above it.
        const QRect field(dateBox->mapToGlobal(QPoint(0, 0)), dateBox->size());
        const QRect title(
            alert->mapToGlobal(QPoint(0, 0)),
            QSize(alert->width(), field.top() - alert->mapToGlobal(QPoint(0, 0)).y()));
        EXPECT_FALSE(picker->frameGeometry().intersects(title)) << "covers the dialog's title";
        EXPECT_FALSE(picker->frameGeometry().intersects(field)) << "covers the field";
        checkedDate = true;
        // This timer is queued before the date picker is accepted, so it fires inside the loop of
        // the time picker that opens next.
        QTimer::singleShot(0, [&] {
            auto* timePicker = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (timePicker == alert)
                timePicker = nullptr;
            ASSERT_NE(timePicker, nullptr);
            const auto close = qScopeGuard([timePicker] { timePicker->reject(); });
            settle();
            saveScene({&detail, alert, timePicker}, QStringLiteral("time_picker_light"));
            auto* edit = timePicker->findChild<QTimeEdit*>();
            ASSERT_NE(edit, nullptr);
            auto* up = timePicker->findChild<QToolButton*>(QStringLiteral("timeStepUp"));
            auto* down = timePicker->findChild<QToolButton*>(QStringLiteral("timeStepDown"));
            ASSERT_NE(up, nullptr);
            ASSERT_NE(down, nullptr);
            EXPECT_GE(textContrast(up), 3.0);
            const QTime before = edit->time();
            // One step up changes the time, and one step down restores it.
            up->click();
            EXPECT_NE(edit->time(), before);
            down->click();
            EXPECT_EQ(edit->time(), before);
            checkedTime = true;
        });
    });
    dateBox->click();
    // Both flags show that the checks ran before click returned.
    EXPECT_TRUE(checkedDate);
    EXPECT_TRUE(checkedTime);
}

} // namespace
