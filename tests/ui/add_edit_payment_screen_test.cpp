/*
 * Drives the add and edit payment form through its child widgets, found by object name, and checks
 * both what it shows and what savePaymentItem stores. Each test opens a form with open(), which
 * replaces any earlier one. It then types, clicks or picks through helpers that also emit the
 * signals user input would. Date pickers and confirm dialogs are answered ahead of time through
 * static next-answer setters, so no dialog blocks. The repository, database and clock from
 * UiFixture are shared by the form and the assertions, so loaded() after a save reads what really
 * reached storage.
 */
#include "core/utils/amount_text.h"
#include "core/utils/currency_formatter.h"
#include "core/utils/settings_store.h"
#include "data/database/sqlite.h"
#include "services/default_data_service.h"
#include "support/amount_text_cases.h"
#include "support/record_builders.h"
#include "ui/payment/form/add_edit_payment_screen.h"
#include "ui/style/snack.h"
#include "ui/ui_fixture.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/date_time_pickers.h"
#include "ui/widgets/form_widgets.h"
#include "ui/widgets/screen_stack.h"
#include "ui/widgets/toggle_switch.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

namespace {

class AddEditPaymentScreenTest : public UiFixture {
protected:
    // Replacing m_screen destroys the previous form first, so one test can open several in turn.
    // The tall size keeps every section laid out, and 900 px is above the 720 px two-column
    // threshold.
    AddEditPaymentScreen& open(const std::optional<PaymentItem>& item = std::nullopt) {
        m_screen = std::make_unique<AddEditPaymentScreen>(repository, item);
        m_screen->resize(900, 1400);
        m_screen->show();
        return *m_screen;
    }
    AddEditPaymentScreen& screen() { return *m_screen; }

    QLineEdit* field(const char* name) { return child<QLineEdit>(m_screen.get(), name); }
    // What typing does: the text changes and the field reports an edit.
    void type(const char* name, const QString& text) {
        QLineEdit* edit = field(name);
        // setText alone emits only textChanged. textEdited is emitted by hand as well, because
        // that is the signal real typing sends.
        edit->setText(text);
        Q_EMIT edit->textEdited(text);
    }
    void click(const char* name) { child<QPushButton>(m_screen.get(), name)->click(); }
    void choose(const char* comboName, const QVariant& value) {
        auto* combo = child<QComboBox>(m_screen.get(), comboName);
        // findData looks the value up in the item data, not the visible text. A missing value
        // stops only this helper, and the ASSERT's failure still marks the test.
        const int index = combo->findData(value);
        ASSERT_GE(index, 0) << comboName;
        combo->setCurrentIndex(index);
        // setCurrentIndex emits only currentIndexChanged, so activated is emitted too, as a user's
        // pick would.
        Q_EMIT combo->activated(index);
    }
    QString dateBox(const char* name) { return child<DateBox>(m_screen.get(), name)->value(); }
    // Sets the date the next picker returns, so clicking a DateBox takes that date without showing
    // a dialog.
    static void answerDate(QDate date) { DateTimePickers::setNextDate(date); }

    std::unique_ptr<AddEditPaymentScreen> m_screen;
};

// The expected dates show the fixture's clock on 10 March 2025. That gives both date boxes that
// day and a due day of 10.
TEST_F(AddEditPaymentScreenTest, NewFormOpensOnOneInstalmentFromToday) {
    open();
    EXPECT_TRUE(child<QPushButton>(&screen(), "typeInstallments")->isChecked());
    EXPECT_FALSE(child<QPushButton>(&screen(), "typeOneTime")->isChecked());
    EXPECT_EQ(field("countField")->text(), u"1");
    EXPECT_EQ(child<QComboBox>(&screen(), "categoryList")->currentData().toString(), u"cat_arac");
    EXPECT_EQ(child<QComboBox>(&screen(), "templateList")->currentText(),
              u"Zorunlu Trafik Sigortası");
    EXPECT_EQ(child<QComboBox>(&screen(), "currencyList")->currentText(), u"TRY");
    EXPECT_EQ(child<QComboBox>(&screen(), "dueDayList")->currentData().toInt(), 10);
    EXPECT_EQ(dateBox("startDateBox"), u"10.03.2025");
    EXPECT_EQ(dateBox("endDateBox"), u"10.03.2025");
    // Of the six reminder chips, only 30, 7, 1 and 0 days start checked. 15 and 3 start unchecked.
    for (int days : {30, 15, 7, 3, 1, 0}) {
        const bool on = days == 30 || days == 7 || days == 1 || days == 0;
        EXPECT_EQ(child<QPushButton>(
                      &screen(), QStringLiteral("thresholdChip%1").arg(days).toLatin1().constData())
                      ->isChecked(),
                  on)
            << days;
    }
    EXPECT_EQ(screen().findChild<QWidget*>(QStringLiteral("editNotice")), nullptr);
}

TEST_F(AddEditPaymentScreenTest, TypeButtonsSetCountAndEndDate) {
    open();
    // A subscription makes 12 monthly instalments from 10.03.2025, so the twelfth falls on
    // 10.02.2026.
    click("typeSubscription");
    EXPECT_EQ(field("countField")->text(), u"12");
    EXPECT_EQ(dateBox("endDateBox"), u"10.02.2026");
    EXPECT_TRUE(child<SwitchRow>(&screen(), "autoRenewSwitch")->isChecked());
    EXPECT_EQ(screen().model().period, PaymentPeriod::monthly);

    // A one-time payment hides the preview and shows a single date box instead of start and end.
    click("typeOneTime");
    EXPECT_EQ(field("countField")->text(), u"1");
    EXPECT_FALSE(screen().model().isAutoRenew);
    EXPECT_FALSE(child<QWidget>(&screen(), "previewCard")->isVisible());
    EXPECT_TRUE(child<QWidget>(&screen(), "oneTimeDateBox")->isVisible());

    // Coming back from a count of 1 gives 6 instalments, ending on 10.08.2025, five months after
    // March.
    click("typeInstallments");
    EXPECT_EQ(field("countField")->text(), u"6");
    EXPECT_EQ(dateBox("endDateBox"), u"10.08.2025");
    EXPECT_EQ(text(&screen(), "previewBadge"), u"6 Taksit Planlandı");

    // A count above 1 stays when switching between the two.
    type("countField", QStringLiteral("4"));
    click("typeSubscription");
    EXPECT_EQ(field("countField")->text(), u"4");
}

TEST_F(AddEditPaymentScreenTest, CountFollowsPickedEndDateAcrossYears) {
    open();
    // Picking 20 January as the start makes 20 the due day of every month.
    answerDate(QDate(2025, 1, 20));
    child<DateBox>(&screen(), "startDateBox")->click();
    EXPECT_EQ(screen().model().dueDayOfMonth, 20);

    // Monthly dates from January 2025 through March 2026 number 12 + 3 = 15. The stored end then
    // moves to the 20th, the due day.
    answerDate(QDate(2026, 3, 3));
    child<DateBox>(&screen(), "endDateBox")->click();
    EXPECT_EQ(field("countField")->text(), u"15");
    EXPECT_EQ(dateBox("endDateBox"), u"03.03.2026"); // the picked date until recalculated
    EXPECT_EQ(child<DateBox>(&screen(), "endDateBox")->detail(), u"15 taksit süresi");

    type("titleField", QStringLiteral("Kredi"));
    ASSERT_TRUE(screen().savePaymentItem());
    const PaymentItem saved = repository.items().value(0);
    EXPECT_EQ(saved.installmentCount, 15);
    EXPECT_EQ(saved.endDate->date(), QDate(2026, 3, 20)); // derived from the count
    EXPECT_EQ(saved.installments.last().dueDate.date(), QDate(2026, 3, 20));
}

TEST_F(AddEditPaymentScreenTest, EndDateClampsToShortMonths) {
    open();
    // The start is 31 January with two instalments. February 2025 has no 31st, so the second date
    // clamps to the 28th.
    answerDate(QDate(2025, 1, 31));
    child<DateBox>(&screen(), "startDateBox")->click();
    type("countField", QStringLiteral("2"));
    EXPECT_EQ(dateBox("endDateBox"), u"28.02.2025");
    EXPECT_EQ(text(child<QWidget>(&screen(), "previewRow1"), "previewDate"),
              u"1. Taksit: 31.01.2025");
    QWidget* last = child<QWidget>(&screen(), "previewRow2");
    EXPECT_EQ(text(last, "previewDate"), u"2. Taksit: 28.02.2025");
    // Only the last row carries the end tag.
    EXPECT_NE(last->findChild<QLabel*>(QStringLiteral("endTag")), nullptr);
}

TEST_F(AddEditPaymentScreenTest, AmountsFollowEachOther) {
    open();
    // Six instalments of 250 total 1500,00. Moving to 12 keeps 250 each and makes 3000,00.
    click("countChip6");
    type("monthlyAmountField", QStringLiteral("250"));
    EXPECT_EQ(field("totalAmountField")->text(), u"1500,00");
    click("countChip12");
    EXPECT_EQ(field("monthlyAmountField")->text(), u"250");
    EXPECT_EQ(field("totalAmountField")->text(), u"3000,00");

    // A comma before the decimals is read as Turkish keyboards type it.
    type("monthlyAmountField", QStringLiteral("250,5"));
    // 250,5 × 12 = 3006,00.
    EXPECT_EQ(field("totalAmountField")->text(), u"3006,00");
    // Text that is no number leaves the amounts as they were and blocks saving.
    type("monthlyAmountField", QStringLiteral("12a"));
    EXPECT_EQ(field("totalAmountField")->text(), u"3006,00");
    EXPECT_FALSE(child<QPushButton>(&screen(), "saveButton")->isEnabled());
    // Emptying the field clears the shown total and leaves the model's total unset rather than
    // zero.
    type("monthlyAmountField", QString());
    EXPECT_EQ(field("totalAmountField")->text(), u"");
    EXPECT_FALSE(screen().model().totalAmount.has_value());

    click("countChip3");
    // A total of 1000 over 3 instalments shows 333,33 each. The stored amount stays 1000/3,
    // unrounded.
    type("totalAmountField", QStringLiteral("1000"));
    EXPECT_EQ(field("monthlyAmountField")->text(), u"333,33");
    type("titleField", QStringLiteral("Vergi"));
    ASSERT_TRUE(screen().savePaymentItem());
    const PaymentItem saved = repository.items().value(0);
    ASSERT_EQ(saved.installments.size(), 3);
    EXPECT_DOUBLE_EQ(saved.installments[0].amount, 1000.0 / 3);
    EXPECT_DOUBLE_EQ(*saved.totalAmount, 1000.0);
}

TEST_F(AddEditPaymentScreenTest, CategoryAndTemplateChoices) {
    open();
    click("typeOneTime");
    field("oneTimeAmountField")->setFocus();
    type("oneTimeAmountField", QStringLiteral("100"));
    type("titleField", QStringLiteral("Kendi başlığım"));
    // Choosing cat_daire sets 2 instalments, doubling the one-time 100 to 200. It also selects
    // DASK as the template, yet the title the user typed stays.
    choose("categoryList", QStringLiteral("cat_daire"));
    EXPECT_EQ(screen().model().installmentCount, 2);
    EXPECT_DOUBLE_EQ(*screen().model().totalAmount, 200.0);
    EXPECT_EQ(child<QComboBox>(&screen(), "templateList")->currentText(), u"DASK");
    EXPECT_EQ(field("titleField")->text(), u"Kendi başlığım");

    // A named template overwrites the title. The "custom" entry keeps the title and clears the
    // sub-category.
    choose("templateList", QStringLiteral("Emlak Vergisi"));
    EXPECT_EQ(field("titleField")->text(), u"Emlak Vergisi");
    choose("templateList", QStringLiteral("custom"));
    EXPECT_EQ(field("titleField")->text(), u"Emlak Vergisi");
    EXPECT_EQ(screen().model().subCategory, QString());
}

TEST_F(AddEditPaymentScreenTest, PerInstalmentAmountsForUnequalEditedPlan) {
    PaymentItem equal = makeItem(QStringLiteral("eq"), 3, QDate(2025, 4, 1));
    // 100.005 against the others' amount still counts as equal, so a difference below one cent
    // does not switch per-instalment amounts on.
    equal.installments[2].amount = 100.005;
    store(equal);
    open(loaded(QStringLiteral("eq")));
    EXPECT_FALSE(child<SwitchRow>(&screen(), "customAmountSwitch")->isChecked());

    PaymentItem unequal = makeItem(QStringLiteral("uneq"), 3, QDate(2025, 4, 1));
    // A difference of 20 does switch them on, and the fields show each stored amount.
    unequal.installments[1].amount = 120;
    store(unequal);
    open(loaded(QStringLiteral("uneq")));
    EXPECT_TRUE(child<SwitchRow>(&screen(), "customAmountSwitch")->isChecked());
    EXPECT_EQ(field("customAmountField1")->text(), u"120,00");

    // Fields are numbered from 0, so field 1 is the second instalment. While it reads "abc", the
    // total counts it as nothing: 100 + 0 + 250 = 350,00. Saving is refused until the field is
    // emptied, and an empty field is then stored as 0.
    type("customAmountField1", QStringLiteral("abc"));
    type("customAmountField2", QStringLiteral("250"));
    EXPECT_EQ(field("totalAmountField")->text(), u"350,00");
    // An unreadable amount is never saved as 0 without a word.
    EXPECT_TRUE(field("customAmountField1")->property("invalid").toBool());
    EXPECT_FALSE(screen().savePaymentItem());
    type("customAmountField1", QString());
    ASSERT_TRUE(screen().savePaymentItem());
    const PaymentItem saved = loaded(QStringLiteral("uneq"));
    EXPECT_DOUBLE_EQ(saved.installments[0].amount, 100);
    EXPECT_DOUBLE_EQ(saved.installments[1].amount, 0);
    EXPECT_DOUBLE_EQ(saved.installments[2].amount, 250);
    EXPECT_DOUBLE_EQ(*saved.totalAmount, 350);
}

TEST_F(AddEditPaymentScreenTest, EditKeepsPaidInstalmentsAndUnstops) {
    store(makeItem(QStringLiteral("plan"), 6, QDate(2025, 1, 15)));
    // Two instalments are paid an hour apart so their paid dates differ, and the plan is stopped
    // from instalment 5. The edit must keep the ids, the paid rows and their dates, clear the stop
    // and the cancellations, and reprice the unpaid rows.
    repository.toggleInstallmentPaid(QStringLiteral("plan-i1"), true);
    clock.advanceSecs(3600);
    repository.toggleInstallmentPaid(QStringLiteral("plan-i2"), true);
    repository.stopInstallmentsFromNumber(QStringLiteral("plan"), 5);
    const PaymentItem before = loaded(QStringLiteral("plan"));

    open(before);
    EXPECT_NE(screen().findChild<QWidget*>(QStringLiteral("editNotice")), nullptr);
    EXPECT_EQ(field("monthlyAmountField")->text(), u"100,00");
    type("monthlyAmountField", QStringLiteral("200"));
    bool closed = false;
    QObject::connect(&screen(), &AddEditPaymentScreen::saved, [&] { closed = true; });
    // The header's save button saves and emits saved, which a screen stack would use to close the
    // form.
    child<QToolButton>(&screen(), "headerSaveButton")->click();
    ASSERT_TRUE(closed);

    const PaymentItem after = loaded(QStringLiteral("plan"));
    EXPECT_FALSE(after.isStopped);
    ASSERT_EQ(after.installments.size(), 6);
    for (int n = 0; n < 6; ++n) {
        const Installment& i = after.installments[n];
        EXPECT_EQ(i.id, before.installments[n].id);
        EXPECT_EQ(i.isPaid, n < 2) << n;
        EXPECT_FALSE(i.isCancelled) << n;
        if (n < 2)
            EXPECT_EQ(i.paidDate, before.installments[n].paidDate);
        else
            EXPECT_DOUBLE_EQ(i.amount, 200);
    }
    // The total follows the new amount across all six instalments: 6 × 200 = 1200.
    EXPECT_DOUBLE_EQ(*after.totalAmount, 1200);
}

TEST_F(AddEditPaymentScreenTest, BlankTitleIsRefused) {
    open();
    // A title of spaces only counts as blank. The error label shows, and nothing is stored.
    type("titleField", QStringLiteral("   "));
    child<QPushButton>(&screen(), "saveButton")->click();
    QLabel* error = child<QLabel>(&screen(), "titleError");
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->text(), u"Başlık zorunludur");
    EXPECT_TRUE(repository.items().isEmpty());

    type("titleField", QStringLiteral("Kasko"));
    // Typing a real title hides the error again.
    EXPECT_FALSE(error->isVisible());
    EXPECT_TRUE(screen().savePaymentItem());
    EXPECT_EQ(repository.items().size(), 1);
    EXPECT_FALSE(screen().savePaymentItem()); // a second click while closing adds nothing
    EXPECT_EQ(repository.items().size(), 1);
}

TEST_F(AddEditPaymentScreenTest, StoreFailureKeepsFormOpenWithMessage) {
    open();
    type("titleField", QStringLiteral("Kasko"));
    // Dropping the instalments table makes the store fail. The save returns false and a snack
    // shows the error text, while the form keeps its input.
    db.database().exec("DROP TABLE installments");
    EXPECT_FALSE(screen().savePaymentItem());
    QLabel* snack = Snack::current(&screen());
    ASSERT_NE(snack, nullptr);
    EXPECT_TRUE(snack->text().startsWith(u"Kaydetme hatası: ")) << snack->text().toStdString();
    EXPECT_EQ(field("titleField")->text(), u"Kasko");
}

TEST_F(AddEditPaymentScreenTest, AmountFieldsReadTheSharedTableAndRefuseTheRest) {
    open();
    // Two instalments, so each readable case must show up doubled in the total.
    click("countChip2");
    type("titleField", QStringLiteral("Tutar"));
    // Each shared case either parses, setting the monthly amount and showing what was understood,
    // or is refused. A refused case is marked invalid, disables saving and shows the refusal hint.
    for (const AmountTextCase& c : amountTextCases()) {
        SCOPED_TRACE(c.text);
        type("monthlyAmountField", QString::fromUtf8(c.text));
        const QString note = text(&screen(), "monthlyAmountNote");
        EXPECT_EQ(field("monthlyAmountField")->property("invalid").toBool(), !c.value);
        EXPECT_EQ(child<QPushButton>(&screen(), "saveButton")->isEnabled(), c.value.has_value());
        if (c.value) {
            ASSERT_TRUE(screen().model().monthlyAmount.has_value());
            EXPECT_DOUBLE_EQ(*screen().model().monthlyAmount, *c.value);
            EXPECT_DOUBLE_EQ(*screen().model().totalAmount, 2 * *c.value);
            // What was understood stands under the field.
            EXPECT_EQ(note, u"= " + CurrencyFormatter::format(*c.value, QStringLiteral("TRY")));
        } else {
            EXPECT_EQ(note, AmountText::refusalHint());
            EXPECT_FALSE(screen().savePaymentItem());
        }
    }
    // Readable cases are never saved here and refused ones must not save, so the store stays
    // empty.
    EXPECT_TRUE(repository.items().isEmpty());
}

TEST_F(AddEditPaymentScreenTest, TypedTurkishAmountIsNeverCutShort) {
    open();
    click("countChip6");
    QLineEdit* monthly = field("monthlyAmountField");
    monthly->setFocus();
    // Typed key by key, the text passes through shorter forms such as "1.2" first. The final value
    // must still be 1250.5, so a dot followed by three digits reads as grouping, and 6 × 1250,5 =
    // 7503,00.
    QTest::keyClicks(monthly, QStringLiteral("1.250,50"));
    EXPECT_DOUBLE_EQ(*screen().model().monthlyAmount, 1250.5);
    EXPECT_EQ(field("totalAmountField")->text(), u"7503,00");
}

TEST_F(AddEditPaymentScreenTest, FieldsTheFormFilledSelectTheirTextOnFocus) {
    open();
    click("countChip3");
    // Per-instalment amounts on and off leave "0,00" in the instalment field.
    child<SwitchRow>(&screen(), "customAmountSwitch")->toggle()->click();
    child<SwitchRow>(&screen(), "customAmountSwitch")->toggle()->click();
    QLineEdit* monthly = field("monthlyAmountField");
    ASSERT_EQ(monthly->text(), u"0,00");
    // A mouse click gives focus only in an active window. Without one, neither focus nor selection
    // would follow.
    screen().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen()));
    // A click near the right edge would normally just place the cursor. Here the whole "0,00" must
    // be selected, so typing replaces it.
    QTest::mouseClick(monthly, Qt::LeftButton, {}, QPoint(monthly->width() - 4, 8));
    QApplication::processEvents();
    EXPECT_EQ(monthly->selectedText(), u"0,00");
    QTest::keyClicks(monthly, QStringLiteral("499.90"));
    EXPECT_EQ(monthly->text(), u"499.90");
    // With "499.90" the dot is a decimal point, since two digits follow it: 3 × 499.9.
    EXPECT_DOUBLE_EQ(*screen().model().totalAmount, 3 * 499.9);

    // Text the user typed stays as it is on the next focus.
    field("titleField")->setFocus();
    // This second focus must not select, because the text now is the user's own.
    QTest::mouseClick(monthly, Qt::LeftButton, {}, QPoint(monthly->width() - 4, 8));
    QApplication::processEvents();
    EXPECT_TRUE(monthly->selectedText().isEmpty());
}

TEST_F(AddEditPaymentScreenTest, EnterSavesAValidForm) {
    open();
    // While the amount is unreadable, Enter in the title saves nothing. Once the amount reads 120,
    // the same key saves and emits saved.
    type("monthlyAmountField", QStringLiteral("12a"));
    type("titleField", QStringLiteral("Kasko"));
    QTest::keyClick(field("titleField"), Qt::Key_Return);
    EXPECT_TRUE(repository.items().isEmpty());
    type("monthlyAmountField", QStringLiteral("120"));
    bool saved = false;
    QObject::connect(&screen(), &AddEditPaymentScreen::saved, [&] { saved = true; });
    QTest::keyClick(field("titleField"), Qt::Key_Return);
    EXPECT_TRUE(saved);
    EXPECT_EQ(repository.items().size(), 1);
}

TEST_F(AddEditPaymentScreenTest, UnchangedEditKeepsTheScheduleByteForByte) {
    MemorySettingsStore settings;
    // The seeded sample plans plus one built plan make seven items. Each goes through an edit that
    // changes only the title.
    DefaultDataService(db, settings).seedDefaultDataIfEmpty();
    // One plan with history: a paid, a cancelled instalment and a custom alert.
    PaymentItem lived = makeItem(QStringLiteral("lived"), 4, QDate(2025, 1, 31), {30, 7});
    // Clearing the start date and due day leaves a plan whose schedule exists only in its
    // instalments.
    lived.startDate.reset();
    lived.dueDayOfMonth = 0;
    store(lived);
    repository.toggleInstallmentPaid(QStringLiteral("lived-i1"), true);
    repository.cancelInstallment(QStringLiteral("lived-i3"));
    repository.updateInstallmentCustomAlert(QStringLiteral("lived-i2"),
                                            DateTime::local(2025, 2, 27, 9, 0),
                                            QStringLiteral("ben@example.com"), true, true);
    repository.reloadAfterSync();
    ASSERT_EQ(repository.items().size(), 7);

    const QList<PaymentItem> items = repository.items(); // saving reloads the repository
    for (const PaymentItem& before : items) {
        SCOPED_TRACE(before.title.toStdString());
        // The clock moves a minute per item, so each save stamps a new updatedAt. The stamps are
        // copied back before comparing.
        clock.advanceSecs(60);
        open(before);
        if (!before.startDate && !before.installments.isEmpty()) {
            // No stored start: the form starts at the first instalment, not today.
            EXPECT_EQ(dateBox(before.period == PaymentPeriod::oneTime ? "oneTimeDateBox"
                                                                      : "startDateBox"),
                      before.installments.first().dueDate.localDate().toString(
                          QStringLiteral("dd.MM.yyyy")));
        }
        type("titleField", before.title + QStringLiteral(" (düzenlendi)"));
        ASSERT_TRUE(screen().savePaymentItem());
        const PaymentItem after = loaded(before.id);
        EXPECT_EQ(after.title, before.title + QStringLiteral(" (düzenlendi)"));
        // Every field of every instalment but the change stamp the repository puts on an edit.
        QList<Installment> kept = after.installments;
        ASSERT_EQ(kept.size(), before.installments.size());
        for (qsizetype n = 0; n < kept.size(); ++n)
            kept[n].updatedAt = before.installments[n].updatedAt;
        EXPECT_EQ(kept, before.installments);
        EXPECT_EQ(after.installmentMonths, before.installmentMonths);
        EXPECT_EQ(after.startDate, before.startDate);
        EXPECT_EQ(after.endDate, before.endDate);
        EXPECT_EQ(after.installmentCount, before.installmentCount);
        EXPECT_EQ(after.dueDayOfMonth, before.dueDayOfMonth);
        EXPECT_EQ(after.totalAmount, before.totalAmount);
    }

    // A changed schedule field still regenerates, from the first instalment's date.
    open(loaded(QStringLiteral("lived")));
    // Changing the count to 6 regenerates from 31.01.2025, clamping February to the 28th. The paid
    // first instalment stays paid.
    click("countChip6");
    ASSERT_TRUE(screen().savePaymentItem());
    const PaymentItem changed = loaded(QStringLiteral("lived"));
    ASSERT_EQ(changed.installments.size(), 6);
    EXPECT_EQ(changed.installments[0].dueDate.localDate(), QDate(2025, 1, 31));
    EXPECT_EQ(changed.installments[1].dueDate.localDate(), QDate(2025, 2, 28));
    EXPECT_TRUE(changed.installments[0].isPaid);
}

TEST_F(AddEditPaymentScreenTest, PreviewShowsExactlyWhatSavingStores) {
    MemorySettingsStore settings;
    DefaultDataService(db, settings).seedDefaultDataIfEmpty();
    repository.reloadAfterSync();
    // Collects every previewDate label in child order, for comparison with the stored instalments'
    // "n. Taksit: date" texts.
    const auto previewTexts = [this] {
        QStringList texts;
        for (QLabel* label : screen().findChildren<QLabel*>(QStringLiteral("previewDate")))
            texts.append(label->text());
        return texts;
    };
    const auto storedTexts = [](const PaymentItem& item) {
        QStringList texts;
        for (const Installment& installment : item.installments)
            texts.append(
                QStringLiteral("%1. Taksit: %2")
                    .arg(installment.installmentNumber)
                    .arg(installment.dueDate.localDate().toString(QStringLiteral("dd.MM.yyyy"))));
        return texts;
    };
    const QList<PaymentItem> items = repository.items();
    for (const PaymentItem& item : items) {
        if (item.period == PaymentPeriod::oneTime)
            continue; // no preview
        SCOPED_TRACE(item.title.toStdString());
        open(item);
        // The stored schedule (the sample MTV plan pays in January and July), not consecutive
        // months from the start.
        EXPECT_EQ(previewTexts(), storedTexts(item));
        // A changed schedule: the preview is the regenerated one that saving stores.
        click("countChip3");
        const QStringList preview = previewTexts();
        ASSERT_TRUE(screen().savePaymentItem());
        EXPECT_EQ(preview, storedTexts(loaded(item.id)));
    }

    // An amount the form cannot read leaves no stale amount in the preview.
    open();
    click("countChip3");
    // 300 over 3 gives 100,00 ₺ per row. "3x0" cannot be read, so every row shows a dash rather
    // than the last amount.
    type("totalAmountField", QStringLiteral("300"));
    for (QLabel* amount : screen().findChildren<QLabel*>(QStringLiteral("previewAmount")))
        EXPECT_EQ(amount->text(), QStringLiteral("100,00 ₺"));
    type("totalAmountField", QStringLiteral("3x0"));
    for (QLabel* amount : screen().findChildren<QLabel*>(QStringLiteral("previewAmount")))
        EXPECT_EQ(amount->text(), QStringLiteral("—"));
}

TEST_F(AddEditPaymentScreenTest, WheelOverAnUnfocusedListLeavesItsValue) {
    open();
    const QList<QComboBox*> lists = screen().findChildren<QComboBox*>();
    ASSERT_GE(lists.size(), 4);
    for (QComboBox* list : lists) {
        SCOPED_TRACE(list->objectName().toStdString());
        ASSERT_FALSE(list->hasFocus());
        // Moves each list to index 1 where it has one, or to 0 otherwise, so a wheel step could
        // move it either way.
        list->setCurrentIndex(qMin(1, list->count() - 1));
        const int before = list->currentIndex();
        for (int delta : {-120, 120}) {
            // One wheel notch of 120 each way is sent straight to the list, which has no focus.
            // The index must not change.
            QWheelEvent wheel(QPointF(5, 5), list->mapToGlobal(QPointF(5, 5)), QPoint(),
                              QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(list, &wheel);
            EXPECT_EQ(list->currentIndex(), before);
        }
    }
}

TEST_F(AddEditPaymentScreenTest, LeavingWithUnsavedInputAsksFirst) {
    ScreenStack stack;
    stack.setRoot(new QWidget);
    auto* form = new AddEditPaymentScreen(repository, std::nullopt);
    stack.push(form);
    // The guard clears any answer still set when the test ends, so a failure here cannot hand a
    // preset answer to later tests.
    const auto cleanUp = qScopeGuard([] { ConfirmDialog::setNextAnswer(std::nullopt); });

    // Nothing typed: leaves without a question (a pending "no" would keep it open).
    ConfirmDialog::setNextAnswer(false);
    EXPECT_TRUE(stack.pop());
    // The unused "no" is cleared so it cannot answer a later question.
    ConfirmDialog::setNextAnswer(std::nullopt);

    form = new AddEditPaymentScreen(repository, std::nullopt);
    stack.push(form);
    auto* title = form->findChild<QLineEdit*>(QStringLiteral("titleField"));
    title->setText(QStringLiteral("Kira"));
    // The emitted edit is what marks the form as holding unsaved input.
    Q_EMIT title->textEdited(title->text());
    // "Düzenlemeye Dön" keeps the form and its input, by Escape's way and the back arrow's.
    ConfirmDialog::setNextAnswer(false);
    EXPECT_FALSE(stack.pop());
    EXPECT_EQ(stack.top(), form);
    ConfirmDialog::setNextAnswer(false);
    form->findChild<QToolButton*>(QStringLiteral("backButton"))->click();
    EXPECT_EQ(stack.top(), form);
    EXPECT_EQ(title->text(), u"Kira");
    // "Kaydetmeden Çık" leaves.
    ConfirmDialog::setNextAnswer(true);
    EXPECT_TRUE(stack.pop());
    // Only the root remains, and leaving without saving stored nothing.
    EXPECT_EQ(stack.depth(), 1);
    EXPECT_TRUE(repository.items().isEmpty());
}

TEST_F(AddEditPaymentScreenTest, LayoutSwitchesToTwoColumnsAt720) {
    open();
    // 719 px keeps one column. At exactly 720 px the form switches to two.
    screen().resize(719, 900);
    EXPECT_FALSE(screen().isTwoColumn());
    screen().resize(720, 900);
    EXPECT_TRUE(screen().isTwoColumn());
}

} // namespace
