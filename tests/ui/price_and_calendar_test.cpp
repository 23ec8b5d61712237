// "Fiyat Değişikliği" and "Fiyat Geçmişi" on the detail screen, "Zam Etkisi" on the analytics
// screen, and the calendar card of the settings page.

#include "core/config/setting_keys.h"
#include "core/theme/theme_provider.h"
#include "core/utils/settings_store.h"
#include "data/repositories/price_change.h"
#include "platform/file_dialogs.h"
#include "services/calendar_export.h"
#include "services/calendar_file_service.h"
#include "support/record_builders.h"
#include "ui/analytics/analytics_screen.h"
#include "ui/payment/detail/payment_detail_screen.h"
#include "ui/payment/detail/price_change_dialog.h"
#include "ui/settings/settings_calendar_card.h"
#include "ui/style/snack.h"
#include "ui/ui_fixture.h"
#include "ui/widgets/toggle_switch.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Returns the text of the snack bar currently shown on the widget, or an empty string when there
// is none.
QString snackOn(QWidget* widget) {
    QLabel* bar = Snack::current(widget);
    return bar ? bar->text() : QString();
}

// Collects the texts of the named labels that are visible relative to parent. Hidden labels are
// skipped.
QStringList labelTexts(QWidget* parent, const QString& name) {
    QApplication::processEvents(); // rows added to a shown page are shown by a queued call
    QStringList texts;
    for (QLabel* label : parent->findChildren<QLabel*>(name)) {
        if (label->isVisibleTo(parent))
            texts.append(label->text());
    }
    return texts;
}

// Today is 10 March 2025: a subscription of 199,99 a month from January, two paid.
class PriceChangeScreens : public UiFixture {
protected:
    // The six instalments fall on the first of each month, January to June 2025.
    PriceChangeScreens() {
        PaymentItem plan = makeItem(QStringLiteral("tv"), 6, QDate(2025, 1, 1));
        plan.title = QStringLiteral("Netflix");
        plan.period = PaymentPeriod::monthly;
        plan.totalAmount = 6 * 199.99;
        for (Installment& installment : plan.installments)
            installment.amount = 199.99;
        plan.installments[0].isPaid = true;
        plan.installments[1].isPaid = true;
        store(plan);
    }
};

} // namespace

TEST_F(PriceChangeScreens, DetailScreenChangesThePriceAndShowsTheHistory) {
    PaymentDetailScreen screen(repository, loaded(QStringLiteral("tv")));
    screen.resize(800, 1600);
    screen.show();
    EXPECT_EQ(text(&screen, "noPriceChange"), QStringLiteral("Henüz fiyat değişikliği yok."));

    child<QPushButton>(&screen, "priceChangeButton")->click();
    auto* dialog = screen.findChild<PriceChangeDialog*>();
    ASSERT_NE(dialog, nullptr);
    // With January and February paid, the first unpaid instalment is 1 March. The dialog proposes
    // that date and counts March to June: 4 instalments.
    EXPECT_EQ(dialog->effectiveDate(), QDate(2025, 3, 1)); // the next unpaid due date
    EXPECT_EQ(dialog->infoText(), QStringLiteral("Bu tarihten itibaren 4 ödenmemiş taksit yeni "
                                                 "tutarı alacak; ödenmiş taksitler değişmez."));
    // Letters are not an amount: saving fails and the error text gives an example.
    dialog->amountField()->setText(QStringLiteral("abc"));
    EXPECT_FALSE(dialog->saveChange());
    EXPECT_EQ(dialog->errorText(), QStringLiteral("Geçerli bir tutar girin (örnek: 229,99)."));

    // From 1 April only April, May and June take the new amount. March keeps the old price
    // although it is unpaid.
    dialog->setEffectiveDate(QDate(2025, 4, 1));
    dialog->amountField()->setText(QStringLiteral("229,99"));
    dialog->confirmButton()->click();
    const PaymentItem changed = loaded(QStringLiteral("tv"));
    QList<double> amounts;
    for (const Installment& installment : changed.installments)
        amounts.append(installment.amount);
    EXPECT_EQ(amounts, (QList<double>{199.99, 199.99, 199.99, 229.99, 229.99, 229.99}));
    EXPECT_EQ(snackOn(&screen), QStringLiteral("Fiyat değişikliği kaydedildi: 01.04.2025 "
                                               "tarihinden itibaren 229,99 ₺."));
    // The step's percentage is (229,99 − 199,99) / 199,99 = 30 / 199,99 ≈ 15,0 %.
    EXPECT_EQ(labelTexts(&screen, QStringLiteral("priceStep")),
              QStringList{QStringLiteral("01.04.2025: 199,99 ₺ → 229,99 ₺ (+%15,0)")});
    // Once a step exists, the placeholder label is no longer a child of the screen at all.
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("noPriceChange")), nullptr);

    // A date with nothing left to change cannot be saved.
    child<QPushButton>(&screen, "priceChangeButton")->click();
    // The first dialog is still a child of the screen, so the new one is taken as the last one
    // found.
    auto* second = screen.findChildren<PriceChangeDialog*>().last();
    // The last instalment is due 1 June. From 1 July no instalment would change, so the confirm
    // button stays disabled.
    second->setEffectiveDate(QDate(2025, 7, 1));
    EXPECT_FALSE(second->confirmButton()->isEnabled());
    second->reject();
}

TEST_F(PriceChangeScreens, OneTimeDebtsOfferNoPriceChange) {
    PaymentItem fine = makeItem(QStringLiteral("fine"), 1, QDate(2025, 4, 1));
    fine.period = PaymentPeriod::oneTime;
    store(fine);
    PaymentDetailScreen screen(repository, loaded(QStringLiteral("fine")));
    // A one-time debt gets no price history card at all.
    EXPECT_EQ(screen.findChild<QWidget*>(QStringLiteral("priceHistoryCard")), nullptr);
}

TEST_F(PriceChangeScreens, AnalyticsShowsTheRaiseOfTheYear) {
    // The raise from 1 April adds 30,00 to each of April, May and June: 3 × 30,00 = 90,00. The
    // card and the top entry show it as +~90,00 ₺.
    repository.changePrice(QStringLiteral("tv"), 229.99, QDate(2025, 4, 1));
    MemorySettingsStore settings;
    ThemeProvider theme{settings};
    AnalyticsScreen screen(repository, theme, settings);
    screen.resize(900, 2400);
    screen.show();
    EXPECT_TRUE(child(&screen, "priceImpactCard")->isVisible());
    EXPECT_EQ(text(&screen, "priceImpactTotal"), QStringLiteral("+~90,00 ₺"));
    const QStringList impacts = labelTexts(&screen, QStringLiteral("topPriceImpact"));
    ASSERT_FALSE(impacts.isEmpty());
    EXPECT_EQ(impacts.first(), QStringLiteral("Zam Etkisi: +~90,00 ₺"));

    // 2024 holds no raise, so the card is hidden.
    screen.setSelectedYear(2024);
    EXPECT_FALSE(child(&screen, "priceImpactCard")->isVisible());
}

TEST_F(PriceChangeScreens, CalendarCardExportsAndKeepsTheFileUpdated) {
    MemorySettingsStore settings;
    PresetFileDialogs dialogs;
    CalendarFileService calendar(repository, settings);
    SettingsCalendarCard card(calendar, dialogs);
    card.show();
    QTemporaryDir folder;
    EXPECT_FALSE(card.keepUpdatedSwitch()->isChecked());
    // The folder button stays hidden while the file is not kept updated.
    EXPECT_FALSE(card.folderButton()->isVisible());

    const QString exported = folder.filePath(QStringLiteral("takvim.ics"));
    // The preset dialogs answer the next file request with this path. Each request records the
    // name the card proposed.
    dialogs.setNextFileName(exported);
    card.exportButton()->click();
    EXPECT_EQ(dialogs.requests().last().proposedName,
              QString::fromLatin1(calendar_export::kFileName));
    EXPECT_TRUE(QFileInfo::exists(exported));
    EXPECT_EQ(snackOn(&card), QStringLiteral("Takvim dosyası kaydedildi: ") + exported);

    // Switching on without choosing a folder leaves it off.
    card.setKeepUpdated(true);
    EXPECT_FALSE(card.keepUpdatedSwitch()->isChecked());
    EXPECT_FALSE(calendar.isEnabled());

    // The same preset answers the folder request with the temporary folder. The service writes its
    // file inside it, and the status line shows that file's path.
    dialogs.setNextFileName(folder.path());
    card.setKeepUpdated(true);
    EXPECT_TRUE(card.keepUpdatedSwitch()->isChecked());
    EXPECT_TRUE(calendar.isEnabled());
    EXPECT_TRUE(QFileInfo::exists(calendar.filePath()));
    EXPECT_EQ(card.statusText(), QStringLiteral("Dosya: ") + calendar.filePath());
    EXPECT_TRUE(card.folderButton()->isVisible());

    // Switching off disables the service and stores false under the setting key.
    card.setKeepUpdated(false);
    EXPECT_FALSE(calendar.isEnabled());
    EXPECT_FALSE(settings.value(SettingKeys::calendarFileEnabled));
}
