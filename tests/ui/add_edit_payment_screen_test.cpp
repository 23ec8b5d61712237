#include "data/database/sqlite.h"
#include "support/record_builders.h"
#include "ui/screens/add_edit_payment_screen.h"
#include "ui/screens/form_widgets.h"
#include "ui/style/snack.h"
#include "ui/ui_fixture.h"
#include "ui/widgets/date_time_pickers.h"
#include "ui/widgets/toggle_switch.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

class AddEditPaymentScreenTest : public UiFixture {
protected:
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
        edit->setText(text);
        Q_EMIT edit->textEdited(text);
    }
    void click(const char* name) { child<QPushButton>(m_screen.get(), name)->click(); }
    void choose(const char* comboName, const QVariant& value) {
        auto* combo = child<QComboBox>(m_screen.get(), comboName);
        const int index = combo->findData(value);
        ASSERT_GE(index, 0) << comboName;
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }
    QString dateBox(const char* name) { return child<DateBox>(m_screen.get(), name)->value(); }
    static void answerDate(QDate date) { DateTimePickers::setNextDate(date); }

    std::unique_ptr<AddEditPaymentScreen> m_screen;
};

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
    click("typeSubscription");
    EXPECT_EQ(field("countField")->text(), u"12");
    EXPECT_EQ(dateBox("endDateBox"), u"10.02.2026");
    EXPECT_TRUE(child<SwitchRow>(&screen(), "autoRenewSwitch")->isChecked());
    EXPECT_EQ(screen().model().period, PaymentPeriod::monthly);

    click("typeOneTime");
    EXPECT_EQ(field("countField")->text(), u"1");
    EXPECT_FALSE(screen().model().isAutoRenew);
    EXPECT_FALSE(child<QWidget>(&screen(), "previewCard")->isVisible());
    EXPECT_TRUE(child<QWidget>(&screen(), "oneTimeDateBox")->isVisible());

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
    answerDate(QDate(2025, 1, 20));
    child<DateBox>(&screen(), "startDateBox")->click();
    EXPECT_EQ(screen().model().dueDayOfMonth, 20);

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
    answerDate(QDate(2025, 1, 31));
    child<DateBox>(&screen(), "startDateBox")->click();
    type("countField", QStringLiteral("2"));
    EXPECT_EQ(dateBox("endDateBox"), u"28.02.2025");
    EXPECT_EQ(text(child<QWidget>(&screen(), "previewRow1"), "previewDate"),
              u"1. Taksit: 31.01.2025");
    QWidget* last = child<QWidget>(&screen(), "previewRow2");
    EXPECT_EQ(text(last, "previewDate"), u"2. Taksit: 28.02.2025");
    EXPECT_NE(last->findChild<QLabel*>(QStringLiteral("endTag")), nullptr);
}

TEST_F(AddEditPaymentScreenTest, AmountsFollowEachOther) {
    open();
    click("countChip6");
    type("monthlyAmountField", QStringLiteral("250"));
    EXPECT_EQ(field("totalAmountField")->text(), u"1500.00");
    click("countChip12");
    EXPECT_EQ(field("monthlyAmountField")->text(), u"250");
    EXPECT_EQ(field("totalAmountField")->text(), u"3000.00");

    // A comma before the decimals is read as Turkish keyboards type it.
    type("monthlyAmountField", QStringLiteral("250,5"));
    EXPECT_EQ(field("totalAmountField")->text(), u"3006.00");
    // Text that is no number leaves the amounts as they were.
    type("monthlyAmountField", QStringLiteral("12a"));
    EXPECT_EQ(field("totalAmountField")->text(), u"3006.00");
    type("monthlyAmountField", QString());
    EXPECT_EQ(field("totalAmountField")->text(), u"");
    EXPECT_FALSE(screen().model().totalAmount.has_value());

    click("countChip3");
    type("totalAmountField", QStringLiteral("1000"));
    EXPECT_EQ(field("monthlyAmountField")->text(), u"333.33");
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
    choose("categoryList", QStringLiteral("cat_daire"));
    EXPECT_EQ(screen().model().installmentCount, 2);
    EXPECT_DOUBLE_EQ(*screen().model().totalAmount, 200.0);
    EXPECT_EQ(child<QComboBox>(&screen(), "templateList")->currentText(), u"DASK");
    EXPECT_EQ(field("titleField")->text(), u"Kendi başlığım");

    choose("templateList", QStringLiteral("Emlak Vergisi"));
    EXPECT_EQ(field("titleField")->text(), u"Emlak Vergisi");
    choose("templateList", QStringLiteral("custom"));
    EXPECT_EQ(field("titleField")->text(), u"Emlak Vergisi");
    EXPECT_EQ(screen().model().subCategory, QString());
}

TEST_F(AddEditPaymentScreenTest, PerInstalmentAmountsForUnequalEditedPlan) {
    PaymentItem equal = makeItem(QStringLiteral("eq"), 3, QDate(2025, 4, 1));
    equal.installments[2].amount = 100.005;
    store(equal);
    open(loaded(QStringLiteral("eq")));
    EXPECT_FALSE(child<SwitchRow>(&screen(), "customAmountSwitch")->isChecked());

    PaymentItem unequal = makeItem(QStringLiteral("uneq"), 3, QDate(2025, 4, 1));
    unequal.installments[1].amount = 120;
    store(unequal);
    open(loaded(QStringLiteral("uneq")));
    EXPECT_TRUE(child<SwitchRow>(&screen(), "customAmountSwitch")->isChecked());
    EXPECT_EQ(field("customAmountField1")->text(), u"120.00");

    type("customAmountField1", QStringLiteral("abc"));
    type("customAmountField2", QStringLiteral("250"));
    EXPECT_EQ(field("totalAmountField")->text(), u"350.00");
    ASSERT_TRUE(screen().savePaymentItem());
    const PaymentItem saved = loaded(QStringLiteral("uneq"));
    EXPECT_DOUBLE_EQ(saved.installments[0].amount, 100);
    EXPECT_DOUBLE_EQ(saved.installments[1].amount, 0);
    EXPECT_DOUBLE_EQ(saved.installments[2].amount, 250);
    EXPECT_DOUBLE_EQ(*saved.totalAmount, 350);
}

TEST_F(AddEditPaymentScreenTest, EditKeepsPaidInstalmentsAndUnstops) {
    store(makeItem(QStringLiteral("plan"), 6, QDate(2025, 1, 15)));
    repository.toggleInstallmentPaid(QStringLiteral("plan-i1"), true);
    clock.advanceSecs(3600);
    repository.toggleInstallmentPaid(QStringLiteral("plan-i2"), true);
    repository.stopInstallmentsFromNumber(QStringLiteral("plan"), 5);
    const PaymentItem before = loaded(QStringLiteral("plan"));

    open(before);
    EXPECT_NE(screen().findChild<QWidget*>(QStringLiteral("editNotice")), nullptr);
    EXPECT_EQ(field("monthlyAmountField")->text(), u"100.00");
    type("monthlyAmountField", QStringLiteral("200"));
    bool closed = false;
    QObject::connect(&screen(), &AddEditPaymentScreen::saved, [&] { closed = true; });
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
    EXPECT_DOUBLE_EQ(*after.totalAmount, 1200);
}

TEST_F(AddEditPaymentScreenTest, BlankTitleIsRefused) {
    open();
    type("titleField", QStringLiteral("   "));
    child<QPushButton>(&screen(), "saveButton")->click();
    QLabel* error = child<QLabel>(&screen(), "titleError");
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->text(), u"Başlık zorunludur");
    EXPECT_TRUE(repository.items().isEmpty());

    type("titleField", QStringLiteral("Kasko"));
    EXPECT_FALSE(error->isVisible());
    EXPECT_TRUE(screen().savePaymentItem());
    EXPECT_EQ(repository.items().size(), 1);
    EXPECT_FALSE(screen().savePaymentItem()); // a second click while closing adds nothing
    EXPECT_EQ(repository.items().size(), 1);
}

TEST_F(AddEditPaymentScreenTest, StoreFailureKeepsFormOpenWithMessage) {
    open();
    type("titleField", QStringLiteral("Kasko"));
    db.database().exec("DROP TABLE installments");
    EXPECT_FALSE(screen().savePaymentItem());
    QLabel* snack = Snack::current(&screen());
    ASSERT_NE(snack, nullptr);
    EXPECT_TRUE(snack->text().startsWith(u"Kaydetme hatası: ")) << snack->text().toStdString();
    EXPECT_EQ(field("titleField")->text(), u"Kasko");
}

TEST_F(AddEditPaymentScreenTest, LayoutSwitchesToTwoColumnsAt720) {
    open();
    screen().resize(719, 900);
    EXPECT_FALSE(screen().isTwoColumn());
    screen().resize(720, 900);
    EXPECT_TRUE(screen().isTwoColumn());
}

} // namespace
