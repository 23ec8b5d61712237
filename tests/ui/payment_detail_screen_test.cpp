/*
 * Drives PaymentDetailScreen against the fixture's repository. Each test stores an item, changes
 * it through repository calls and opens a screen on the reloaded item. It then reads labels by
 * object name, clicks buttons, menu actions and dialogs, and reloads the item to see what was
 * stored. open keeps a single screen in m_screen. Rows, dialogs and the current message are looked
 * up again on each call because the screen redraws from the repository after changes. Expected
 * times follow the fixture clock, 10 March 2025 at 14:30 local.
 */
#include "support/record_builders.h"
#include "ui/payment/detail/custom_alert_dialog.h"
#include "ui/payment/detail/installment_row.h"
#include "ui/payment/detail/payment_detail_screen.h"
#include "ui/payment/detail/stop_payment_dialog.h"
#include "ui/style/snack.h"
#include "ui/ui_fixture.h"
#include "ui/widgets/action_confirm_dialog.h"
#include "ui/widgets/date_time_pickers.h"
#include "ui/widgets/toggle_switch.h"

#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

class PaymentDetailScreenTest : public UiFixture {
protected:
    // Builds the screen from a fresh load of the stored item, so it shows whatever the repository
    // holds now. Assigning to m_screen destroys any earlier screen once the new one exists.
    PaymentDetailScreen& open(const QString& id) {
        m_screen = std::make_unique<PaymentDetailScreen>(repository, loaded(id));
        m_screen->resize(800, 1600);
        m_screen->show();
        return *m_screen;
    }
    // Only valid after open, since m_screen is dereferenced without a check.
    PaymentDetailScreen& screen() { return *m_screen; }
    // Rows are named by their 1-based installment number, so row(2) looks up installmentRow2.
    InstallmentRow* row(int number) {
        return child<InstallmentRow>(
            m_screen.get(), QStringLiteral("installmentRow%1").arg(number).toLatin1().constData());
    }
    // Returns an empty string when no message bar is showing, so equality checks fail instead of
    // crashing.
    QString snack() {
        QLabel* bar = Snack::current(m_screen.get());
        return bar ? bar->text() : QString();
    }

    std::unique_ptr<PaymentDetailScreen> m_screen;
};

TEST_F(PaymentDetailScreenTest, RunningPlanSummaryAndRows) {
    // Three installments with thresholds of 30, 7 and 0 days; the 0 shows as the due-day chip.
    // Clearing totalAmount makes the total read Değişken. Installment ids are the item id plus -i
    // and the number, so p-i1 is the first.
    PaymentItem item = makeItem(QStringLiteral("p"), 3, QDate(2025, 3, 5), {30, 7, 0});
    item.totalAmount.reset();
    item.subCategory = QStringLiteral("Kasko");
    item.notes = QStringLiteral("Poliçe 42");
    store(item);
    // Paid before open, so the screen starts with one of three paid and two left.
    repository.toggleInstallmentPaid(QStringLiteral("p-i1"), true);
    open(QStringLiteral("p"));

    EXPECT_EQ(text(&screen(), "totalValue"), u"Değişken");
    EXPECT_EQ(text(&screen(), "periodValue"), u"Özel Taksitli");
    EXPECT_EQ(text(&screen(), "summaryCategory"), u"Araç • Kasko");
    EXPECT_EQ(text(&screen(), "paidCount"), u"Ödenen: 1 / 3");
    EXPECT_EQ(text(&screen(), "restCount"), u"Kalan: 2");
    EXPECT_EQ(text(&screen(), "stopOfferText"),
              u"Kalan 2 taksiti durdurup borçtan düşebilirsiniz.");
    EXPECT_EQ(screen().findChild<QWidget*>(QStringLiteral("stoppedBanner")), nullptr);
    EXPECT_EQ(screen().findChild<QWidget*>(QStringLiteral("statusBadge")), nullptr);
    EXPECT_NE(screen().findChild<QWidget*>(QStringLiteral("notesCard")), nullptr);

    QStringList chips;
    for (QLabel* chip : screen().findChildren<QLabel*>(QStringLiteral("thresholdChip")))
        chips.append(chip->text());
    EXPECT_EQ(chips, (QStringList{QStringLiteral("30 gün kala"), QStringLiteral("7 gün kala"),
                                  QStringLiteral("Son Ödeme Günü")}));

    // Paid at 14:30 local (stored in UTC) and shown in local time.
    const QStringList lines = row(1)->lineTexts();
    EXPECT_EQ(lines.value(0), u"Taksit 1 / 3");
    EXPECT_EQ(lines.value(1), u"Son Ödeme: 05 Mart 2025, Çarşamba");
    EXPECT_EQ(lines.value(2), u"Ödendi: 10.03.2025 14:30");
    EXPECT_EQ(row(1)->actionButton()->text(), u"ÖDENDİ");
    EXPECT_EQ(row(2)->actionButton()->text(), u"ÖDE");

    // ÖDE marks it paid; the screen redraws from the repository.
    row(2)->actionButton()->click();
    EXPECT_TRUE(loaded(QStringLiteral("p")).installments[1].isPaid);
    EXPECT_EQ(text(&screen(), "paidCount"), u"Ödenen: 2 / 3");
    row(2)->actionButton()->click();
    EXPECT_FALSE(loaded(QStringLiteral("p")).installments[1].isPaid);
}

TEST_F(PaymentDetailScreenTest, StoppedPlanWithCancelledInstalments) {
    // Four installments, with the first paid and a stop from the third. That closes the third and
    // fourth, so the closed count is 2 and the banner carries the clock's time as the closing
    // date.
    store(makeItem(QStringLiteral("s"), 4, QDate(2025, 1, 5)));
    repository.toggleInstallmentPaid(QStringLiteral("s-i1"), true);
    repository.stopInstallmentsFromNumber(QStringLiteral("s"), 3);
    open(QStringLiteral("s"));

    EXPECT_EQ(text(&screen(), "statusBadge"), u"KAPATILDI");
    EXPECT_EQ(text(&screen(), "restCount"), u"Kapatılan/Durdurulan: 2");
    EXPECT_EQ(text(&screen(), "stoppedDetail"),
              u"Kapatılma Tarihi: 10.03.2025 14:30\n"
              u"Kalan taksitler iptal edildi, borç olarak sayılmaz.");
    EXPECT_EQ(screen().findChild<QWidget*>(QStringLiteral("stopOffer")), nullptr);
    EXPECT_NE(screen().findChild<QWidget*>(QStringLiteral("reopenAllButton")), nullptr);
    EXPECT_EQ(row(3)->actionButton()->text(), u"AÇ");
    EXPECT_TRUE(row(3)->lineTexts().contains(QStringLiteral("Durduruldu: 10.03.2025")));
    ASSERT_EQ(row(3)->menu()->actions().size(), 1);
    EXPECT_EQ(row(3)->menu()->actions()[0]->data().toString(), u"resume_this");

    // "Devam Et" asks first, then reopens the plan with a green message.
    child<QPushButton>(&screen(), "resumeItemButton")->click();
    auto* dialog = screen().findChild<ActionConfirmDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title(), u"Ödemeyi Yeniden Aktifleştir");
    dialog->confirmButton()->click();
    EXPECT_FALSE(loaded(QStringLiteral("s")).isStopped);
    EXPECT_EQ(snack(), u"Ödeme yeniden aktif duruma getirildi.");
    EXPECT_EQ(screen().findChild<QWidget*>(QStringLiteral("stoppedBanner")), nullptr);
}

// isStopped is set directly rather than through stopInstallmentsFromNumber. No closing date is
// stored, so the detail holds only the sentence.
TEST_F(PaymentDetailScreenTest, StoppedWithoutDateShowsOnlyTheSentence) {
    PaymentItem item = makeItem(QStringLiteral("n"), 2, QDate(2025, 1, 5));
    item.isStopped = true;
    store(item);
    open(QStringLiteral("n"));
    EXPECT_EQ(text(&screen(), "stoppedDetail"),
              u"Kalan taksitler iptal edildi, borç olarak sayılmaz.");
}

// With the fourth installment already paid, the list offers numbers 1 to 3, where index i stands
// for number i + 1, and starts on 1. Stopping from 3 cancels only the third. The second stays
// open, and the paid fourth is neither cancelled nor counted, so the closed count is 1.
TEST_F(PaymentDetailScreenTest, StopDialogFromThreeWithFourPaid) {
    store(makeItem(QStringLiteral("x"), 4, QDate(2025, 1, 5)));
    repository.toggleInstallmentPaid(QStringLiteral("x-i4"), true);
    open(QStringLiteral("x"));

    child<QPushButton>(&screen(), "stopOfferButton")->click();
    auto* dialog = screen().findChild<StopPaymentDialog*>();
    ASSERT_NE(dialog, nullptr);
    QComboBox* numbers = dialog->numberList();
    ASSERT_EQ(numbers->count(), 3);
    EXPECT_EQ(numbers->itemText(2), u"3. Taksit ve Sonrası (100,00 ₺)");
    EXPECT_EQ(dialog->chosenNumber(), 1);
    numbers->setCurrentIndex(2);
    dialog->confirmButton()->click();

    const PaymentItem after = loaded(QStringLiteral("x"));
    EXPECT_TRUE(after.isStopped);
    EXPECT_FALSE(after.installments[1].isCancelled);
    EXPECT_TRUE(after.installments[2].isCancelled);
    EXPECT_TRUE(after.installments[3].isPaid);
    EXPECT_FALSE(after.installments[3].isCancelled);
    EXPECT_EQ(snack(), u"3. taksitten itibaren kalan ödemeler durduruldu ve kapatıldı.");
    EXPECT_EQ(text(&screen(), "restCount"), u"Kapatılan/Durdurulan: 1");
}

TEST_F(PaymentDetailScreenTest, RowMenuCancelsAtOnceAndAsksBeforeStopping) {
    store(makeItem(QStringLiteral("m"), 3, QDate(2025, 4, 5)));
    open(QStringLiteral("m"));
    QList<QAction*> actions = row(2)->menu()->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[2]->text(), u"2. ve Sonraki Taksitleri Kapat");
    // Menus show "&" as written, not as a shortcut mark.
    for (QAction* action : actions)
        EXPECT_TRUE(QKeySequence::mnemonic(action->text()).isEmpty())
            << action->text().toStdString();
    // Action texts keep the ampersand doubled, which the menu shows as one. Undoing the doubling
    // gives the readable title.
    EXPECT_EQ(QString(actions[0]->text()).replace(QStringLiteral("&&"), QStringLiteral("&")),
              u"Sesli & E-Posta Alarmı Kur");

    // Closing a single installment needs no confirmation and leaves the plan itself running.
    actions[1]->trigger(); // "Bu Taksiti Durdur / Kapat"
    EXPECT_TRUE(loaded(QStringLiteral("m")).installments[1].isCancelled);
    EXPECT_FALSE(loaded(QStringLiteral("m")).isStopped);

    // Closing from the first installment onward asks first, and the plan stays active until the
    // dialog is confirmed.
    row(1)->menu()->actions()[2]->trigger();
    auto* dialog = screen().findChild<ActionConfirmDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->text(), u"1. taksit ve sonrasındaki tüm taksitleri durdurmak ve borçtan "
                              u"kaldırmak istiyor musunuz?");
    EXPECT_FALSE(loaded(QStringLiteral("m")).isStopped);
    dialog->confirmButton()->click();
    EXPECT_TRUE(loaded(QStringLiteral("m")).isStopped);
}

TEST_F(PaymentDetailScreenTest, CustomAlertDefaultsAndMessage) {
    store(makeItem(QStringLiteral("a"), 2, QDate(2025, 4, 5)));
    open(QStringLiteral("a"));
    // Without a known account e-mail the field is empty, never the maker's address.
    CustomAlertDialog* unknown = screen().showCustomAlertDialog(QStringLiteral("a-i1"));
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->addressField()->text(), QString());
    unknown->reject();
    screen().setDefaultAlertAddress(QStringLiteral("ben@example.com"));
    CustomAlertDialog* dialog = screen().showCustomAlertDialog(QStringLiteral("a-i1"));
    ASSERT_NE(dialog, nullptr);
    // The default alert is midnight on the day before the due date: a due date of 5 April 2025
    // gives 04 Nisan 2025 - 00:00. The address field stays hidden until the e-mail switch is on.
    EXPECT_EQ(dialog->alertDateText(), u"04 Nisan 2025 - 00:00");
    EXPECT_EQ(dialog->addressField()->text(), u"ben@example.com");
    EXPECT_FALSE(dialog->addressField()->isVisibleTo(dialog));

    // Both switches off: the date is stored and the message has nothing between the parts.
    ASSERT_TRUE(dialog->saveAlert());
    EXPECT_EQ(snack(), u"1. taksit için  ayarlandı!");
    Installment stored = loaded(QStringLiteral("a")).installments[0];
    EXPECT_EQ(stored.customAlertDate, DateTime::local(2025, 4, 4));
    EXPECT_FALSE(stored.alertEmail.has_value());

    // Picking a day and a time, both switches on.
    DateTimePickers::setNextDate(QDate(2025, 5, 1));
    DateTimePickers::setNextTime(QTime(8, 15));
    dialog = screen().showCustomAlertDialog(QStringLiteral("a-i2"));
    dialog->pickAlertDate();
    dialog->voiceSwitch()->toggle()->click();
    dialog->emailSwitch()->toggle()->click();
    EXPECT_TRUE(dialog->addressField()->isVisibleTo(dialog));
    dialog->addressField()->setText(QStringLiteral(" sen@example.com "));
    ASSERT_TRUE(dialog->saveAlert());
    EXPECT_EQ(snack(), u"2. taksit için 🔊 Sesli Alarm ve 📧 E-Posta ( sen@example.com ) ayarlandı!");
    stored = loaded(QStringLiteral("a")).installments[1];
    EXPECT_EQ(stored.customAlertDate, DateTime::local(2025, 5, 1, 8, 15));
    EXPECT_EQ(stored.alertEmail, QStringLiteral("sen@example.com"));
    EXPECT_TRUE(stored.isVoiceAlertEnabled && stored.isEmailAlertEnabled);
    EXPECT_TRUE(row(2)->lineTexts().contains(QStringLiteral("Sesli Alarm: 01.05.2025 08:15")));
    EXPECT_TRUE(row(2)->lineTexts().contains(QStringLiteral("E-Posta: sen@example.com")));
}

TEST_F(PaymentDetailScreenTest, CustomAlertRefusesAMissingAddressAndAPastDefault) {
    // Due 1 March, today is after it: the day before has passed.
    store(makeItem(QStringLiteral("late"), 2, QDate(2025, 3, 1)));
    open(QStringLiteral("late"));
    CustomAlertDialog* dialog = screen().showCustomAlertDialog(QStringLiteral("late-i1"));
    ASSERT_NE(dialog, nullptr);
    // Today is 10 March, 14:30: the next full hour.
    EXPECT_EQ(dialog->values().alertDate, DateTime::local(2025, 3, 10, 15, 0));

    // With e-mail on, an empty, blank, domainless or space-separated address each makes saveAlert
    // return false and show the error label, and nothing is stored. A well-formed address is then
    // accepted.
    dialog->emailSwitch()->toggle()->click();
    for (const QString& typed : {QString(), QStringLiteral("  "), QStringLiteral("ben@"),
                                 QStringLiteral("ben example.com")}) {
        dialog->addressField()->setText(typed);
        EXPECT_FALSE(dialog->saveAlert()) << typed.toStdString();
        EXPECT_TRUE(child<QLabel>(dialog, "alertAddressError")->isVisibleTo(dialog));
    }
    EXPECT_FALSE(loaded(QStringLiteral("late")).installments[0].isEmailAlertEnabled);
    dialog->addressField()->setText(QStringLiteral("ben@example.com"));
    EXPECT_TRUE(dialog->saveAlert());
    EXPECT_EQ(loaded(QStringLiteral("late")).installments[0].alertEmail, u"ben@example.com");
}

// Deleting through the confirm dialog empties the repository. The screen keeps the item it was
// opened with, so the summary still reads 0 of 2 paid.
TEST_F(PaymentDetailScreenTest, DeleteRemovesItemAndKeepsShowingInput) {
    store(makeItem(QStringLiteral("d"), 2, QDate(2025, 4, 5)));
    open(QStringLiteral("d"));
    ActionConfirmDialog* dialog = screen().confirmDelete();
    EXPECT_EQ(dialog->text(), u"Bu ödeme kaydını ve bağlı tüm taksit/hatırlatıcıları silmek "
                              u"istediğinizden emin misiniz?");
    dialog->confirmButton()->click();
    EXPECT_TRUE(repository.items().isEmpty());
    EXPECT_EQ(screen().shownItem().id, u"d"); // falls back to the input item
    EXPECT_EQ(text(&screen(), "paidCount"), u"Ödenen: 0 / 2");
}

} // namespace
