// Renders the price history, the price change dialog, the "Zam Etkisi" of the analytics screen
// and the calendar card with the program's theme. The pictures go to the folder named by
// KAVREL_RENDER_DIR (none are written without it); the checks hold either way.

#include "core/theme/theme_provider.h"
#include "core/utils/settings_store.h"
#include "platform/file_dialogs.h"
#include "services/calendar_file_service.h"
#include "support/record_builders.h"
#include "ui/analytics/analytics_screen.h"
#include "ui/payment/detail/payment_detail_screen.h"
#include "ui/payment/detail/price_change_dialog.h"
#include "ui/settings/settings_calendar_card.h"
#include "ui/style/theme_applier.h"
#include "ui/ui_fixture.h"

#include <QDir>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

// The constructor stores a twelve-instalment monthly plan of 199,99 starting 5 January 2025, with
// the first two paid. It then raises the price on 5 March and again on 5 September, which gives
// two price steps to draw.
class PriceAndCalendarRender : public UiFixture {
protected:
    PriceAndCalendarRender() {
        applier.apply();
        PaymentItem plan = makeItem(QStringLiteral("tv"), 12, QDate(2025, 1, 5), {7, 1, 0});
        plan.title = QStringLiteral("Netflix Aile Paketi");
        plan.categoryId = QStringLiteral("cat_digera");
        plan.subCategory = QStringLiteral("Netflix");
        plan.period = PaymentPeriod::monthly;
        plan.totalAmount = 12 * 199.99;
        for (Installment& installment : plan.installments)
            installment.amount = 199.99;
        plan.installments[0].isPaid = true;
        plan.installments[1].isPaid = true;
        store(plan);
        repository.changePrice(QStringLiteral("tv"), 229.99, QDate(2025, 3, 5));
        repository.changePrice(QStringLiteral("tv"), 249.99, QDate(2025, 9, 5));
    }
    ~PriceAndCalendarRender() override { qApp->setStyleSheet(QString()); }

    // This works like the other render helper, with one extra check after the layout runs. For
    // each visible scroll area, a horizontal scroll bar maximum of 0 means the content fits
    // without sideways scrolling. The picture name is printed with any failure.
    void render(QWidget* widget, const QString& name, QSize size = {}) {
        if (size.isValid())
            widget->resize(size);
        else
            widget->adjustSize();
        widget->show();
        QCoreApplication::processEvents();
        for (QScrollArea* area : widget->findChildren<QScrollArea*>()) {
            if (area->isVisible()) {
                EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << name.toStdString();
            }
        }
        const QString dir = qEnvironmentVariable("KAVREL_RENDER_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            EXPECT_TRUE(
                widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
        }
    }

    MemorySettingsStore settings;
    ThemeProvider theme{settings};
    ThemeApplier applier{theme};
};

} // namespace

TEST_F(PriceAndCalendarRender, DetailAndDialog) {
    PaymentDetailScreen screen(repository, loaded(QStringLiteral("tv")));
    render(&screen, QStringLiteral("price_detail"), {480, 1100});
    // The two changePrice calls in the fixture produce two priceStep labels.
    EXPECT_EQ(screen.findChildren<QLabel*>(QStringLiteral("priceStep")).size(), 2);
    PriceChangeDialog* dialog = screen.showPriceChangeDialog();
    // The amount is typed with a decimal comma. The dialog is rejected after the picture, so
    // nothing is saved.
    dialog->amountField()->setText(QStringLiteral("269,99"));
    render(dialog, QStringLiteral("price_dialog"));
    dialog->reject();
}

TEST_F(PriceAndCalendarRender, AnalyticsAndSettingsCard) {
    AnalyticsScreen analytics(repository, theme, settings);
    render(&analytics, QStringLiteral("price_analytics"), {560, 2600});

    PresetFileDialogs dialogs;
    CalendarFileService calendar(repository, settings);
    QTemporaryDir folder;
    // Enabling the service on a temporary folder puts the card in its kept-updated state.
    // QTemporaryDir removes the folder when the test ends.
    calendar.enable(folder.path());
    SettingsCalendarCard card(calendar, dialogs);
    // No size is given to render, so adjustSize applies and this minimum width keeps the card from
    // shrinking below 480.
    card.setMinimumWidth(480);
    render(&card, QStringLiteral("calendar_card"));
}
