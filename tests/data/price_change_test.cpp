// A new instalment amount from a date on, the price history read from the instalments and the
// year's "Zam Etkisi".

#include "core/config/setting_keys.h"
#include "core/utils/errors.h"
#include "core/utils/uuid.h"
#include "data/repositories/expense_analysis.h"
#include "data/repositories/payment_repository.h"
#include "data/repositories/price_change.h"
#include "data/repositories/price_history.h"
#include "data/repositories/schedule_generation.h"
#include "support/clock_fixture.h"
#include "support/record_builders.h"
#include "support/test_services.h"

#include <QMap>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A monthly plan of `count` instalments of `amount` from `firstDue`.
PaymentItem monthlyPlan(const QString& title, QDate firstDue, int count, double amount,
                        const QString& currency = QStringLiteral("TRY")) {
    // Builds a monthly plan whose instalments and reminders are generated from the plan's own
    // fields, like a stored plan. Timestamps come from Clock, which the tests pin with
    // ScopedClock.
    PaymentItem item;
    item.id = newUuid();
    item.title = title;
    item.categoryId = QStringLiteral("cat_digera");
    item.currency = currency;
    item.period = PaymentPeriod::monthly;
    item.installmentCount = count;
    item.dueDayOfMonth = firstDue.day();
    // The schedule is generated from this total, so `amount` per instalment follows from total and
    // count.
    item.totalAmount = amount * count;
    item.startDate = DateTime::local(firstDue);
    item.reminderThresholds = {1};
    item.createdAt = Clock::nowUtc();
    item.updatedAt = item.createdAt;
    item.installments = generateInstallments(item.id, item.period, count, {}, item.dueDayOfMonth,
                                             item.totalAmount, item.startDate);
    // Reminders are generated from the instalments with a one-element threshold list, so the
    // repository test has reminders to compare after a price change.
    item.reminders = generateReminders(item.id, item.installments, item.reminderThresholds);
    return item;
}

// Instalment amounts in schedule order, so whole schedules can be compared as one list.
QList<double> amountsOf(const PaymentItem& item) {
    QList<double> amounts;
    for (const Installment& installment : item.installments)
        amounts.append(installment.amount);
    return amounts;
}

} // namespace

TEST(PriceChange, OnlyOpenInstalmentsFromTheDateTakeTheNewAmount) {
    ScopedClock clock(DateTime::local(2026, 2, 10, 12));
    // Six instalments from 1 January to 1 June 2026, at 100 each.
    PaymentItem item = makeItem(QStringLiteral("p"), 6, QDate(2026, 1, 1));
    item.installments[0].isPaid = true; // 1 January
    item.installments[3].isCancelled = true;
    item.installments[4].isPaid = true; // paid in advance, after the date
    // Expected 1 February here, with the clock on 10 February and 1 February also the due date of
    // the first open instalment.
    EXPECT_EQ(PriceChange::defaultEffectiveDate(item), QDate(2026, 2, 1));

    const DateTime now = Clock::nowUtc();
    // From 1 March: index 2 (March) and index 5 (June) are open and take 130. Index 1 (February)
    // is before the date. Index 3 is cancelled and index 4 is paid, so both keep 100.
    const PaymentItem changed = PriceChange::applied(item, 130, QDate(2026, 3, 1), now);
    EXPECT_EQ(amountsOf(changed), (QList<double>{100, 100, 130, 100, 100, 130}));
    // The total sums all six amounts, the cancelled one included: 4 × 100 + 2 × 130 = 660.
    EXPECT_EQ(changed.totalAmount, 660.0);
    EXPECT_EQ(changed.updatedAt, now);
    EXPECT_EQ(changed.installments[2].updatedAt, now);
    EXPECT_EQ(changed.installments[3], item.installments[3]); // cancelled: untouched
    EXPECT_EQ(changed.installments[4], item.installments[4]); // paid: untouched
    EXPECT_EQ(changed.reminders, item.reminders);
    EXPECT_EQ(PriceChange::affectedCount(item, QDate(2026, 3, 1)), 2);

    struct Refused {
        const char* name;
        double amount;
        QDate from;
    };
    // Each refused case must throw: a non-positive or NaN amount, or a date after the last
    // instalment (1 June).
    for (const Refused& c :
         {Refused{"zero", 0, QDate(2026, 3, 1)}, Refused{"negative", -5, QDate(2026, 3, 1)},
          Refused{"nan", std::numeric_limits<double>::quiet_NaN(), QDate(2026, 3, 1)},
          Refused{"afterTheLast", 130, QDate(2026, 6, 2)}}) {
        EXPECT_THROW(PriceChange::applied(item, c.amount, c.from, now), KavrelError) << c.name;
    }
    // With index 5 paid as well, no open instalment remains from April on, so the change has
    // nothing to apply to and must throw.
    PaymentItem closed = item;
    closed.installments[5].isPaid = true; // from April on only paid or cancelled ones are left
    EXPECT_THROW(PriceChange::applied(closed, 130, QDate(2026, 4, 1), now), KavrelError);
}

TEST(PriceChange, RepositorySavesOneJournaledChangeAndTellsTheSync) {
    ScopedClock clock(DateTime::local(2026, 2, 10, 12));
    TestServices services;
    PaymentRepository& repository = services->repository();
    const PaymentItem item = monthlyPlan(QStringLiteral("Netflix"), QDate(2026, 1, 5), 12, 199.99);
    repository.addPaymentItem(item);
    // Records the journal position and clears the mutation time, so the checks below can see that
    // the change was journaled and stamped.
    const qint64 journalBefore = services->store().journalMark();
    services->settings().unset(SettingKeys::lastLocalMutationTime);

    // Twelve instalments from 5 January 2026: the January and February instalments keep 199.99,
    // and the ten from 5 March take 229.99.
    repository.changePrice(item.id, 229.99, QDate(2026, 3, 5));
    const std::optional<PaymentItem> stored = services->store().getPaymentItem(item.id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->installments[1].amount, 199.99);
    EXPECT_EQ(stored->installments[2].amount, 229.99);
    // Compared with a tolerance because the total is a sum of decimal amounts in double.
    EXPECT_NEAR(*stored->totalAmount, 2 * 199.99 + 10 * 229.99, 1e-9);
    // The reminders are written again as they were; the loaded plan holds none.
    EXPECT_EQ(stored->reminders, item.reminders);
    EXPECT_EQ(repository.findItem(item.id),
              services->store().getPaymentItem(item.id, SqliteHelper::Reminders::left));
    EXPECT_GT(services->store().journalMark(), journalBefore);
    EXPECT_TRUE(services->settings().find(SettingKeys::lastLocalMutationTime));

    // Failed changes (unknown id, or a date after the December 2026 instalment) must throw without
    // writing. The journal mark and the stored plan stay as they were.
    const qint64 journalAfter = services->store().journalMark();
    EXPECT_THROW(repository.changePrice(QStringLiteral("missing"), 10, QDate(2026, 3, 5)),
                 KavrelError);
    EXPECT_THROW(repository.changePrice(item.id, 10, QDate(2027, 3, 5)), KavrelError);
    EXPECT_EQ(services->store().journalMark(), journalAfter);
    EXPECT_EQ(services->store().getPaymentItem(item.id), stored);
}

TEST(PriceChange, RenewalGoesOnAtTheNewPriceAndTheHistorySpansThePeriods) {
    // The clock is on 10 January 2026. The plan has three monthly instalments, 15 October to 15
    // December 2025.
    ScopedClock clock(DateTime::local(2026, 1, 10, 12));
    TestServices services;
    PaymentRepository& repository = services->repository();
    PaymentItem item = monthlyPlan(QStringLiteral("Spotify"), QDate(2025, 10, 15), 3, 100);
    item.isAutoRenew = true;
    repository.addPaymentItem(item);
    // From 15 November, so the first period's amounts become 100, 120, 120.
    repository.changePrice(item.id, 120, QDate(2025, 11, 15));
    const QList<Installment> period = repository.findItem(item.id)->installments;
    // Paying every instalment of the period is what this test relies on to start the next period
    // of the auto-renewing plan.
    for (const Installment& installment : period)
        repository.toggleInstallmentPaid(installment.id, true);

    const PaymentItem renewed = *repository.findItem(item.id);
    EXPECT_EQ(renewed.installments.first().dueDate, DateTime::local(2026, 1, 15));
    // The renewed period starts on 15 January 2026 and uses the latest price, 120, for all three
    // instalments.
    EXPECT_EQ(amountsOf(renewed), (QList<double>{120, 120, 120}));
    EXPECT_EQ(renewed.totalAmount, 360.0);

    // In the renewed period (January to March), only the 15 March instalment takes 150.
    repository.changePrice(item.id, 150, QDate(2026, 3, 15));
    const PaymentItem current = *repository.findItem(item.id);
    // The chain is expected to hold the finished 2025 period, under the title "Spotify (2025)",
    // followed by the current plan.
    const QList<PaymentItem> chain = PriceHistory::renewalChain(current, repository.items());
    ASSERT_EQ(chain.size(), 2);
    EXPECT_EQ(chain[0].title, QStringLiteral("Spotify (2025)"));
    EXPECT_EQ(amountsOf(chain[0]), (QList<double>{100, 120, 120}));

    QStringList texts;
    for (const PriceStep& step : PriceHistory::history(current, repository.items()))
        texts.append(PriceHistory::stepText(step, current.currency));
    // Steps run across both periods: 100 → 120 is +20%, and 120 → 150 is +25%. Amounts use comma
    // decimals with the currency sign after the amount, and the percent sign comes before the
    // number.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("15.11.2025: 100,00 ₺ → 120,00 ₺ (+%20,0)"),
                                  QStringLiteral("15.03.2026: 120,00 ₺ → 150,00 ₺ (+%25,0)")}));
    // The finished period shows the same history.
    EXPECT_EQ(PriceHistory::history(chain[0], repository.items()).size(), 2);
}

TEST(PriceHistory, StepTexts) {
    struct Case {
        double from, to;
        const char* currency;
        QString expected;
    };
    // 30 / 199.99 rounds to +15.0%, and −195 / 1500 is −13.0%. 1500 is written with a dot as the
    // thousands separator. A step from 0 has no percentage, since there is no base to divide by.
    const QList<Case> cases{
        {199.99, 229.99, "TRY", QStringLiteral("01.03.2026: 199,99 ₺ → 229,99 ₺ (+%15,0)")},
        {1500, 1305, "TRY", QStringLiteral("01.03.2026: 1.500,00 ₺ → 1.305,00 ₺ (-%13,0)")},
        {0, 50, "USD", QStringLiteral("01.03.2026: 0,00 $ → 50,00 $")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PriceHistory::stepText({QDate(2026, 3, 1), c.from, c.to},
                                         QString::fromLatin1(c.currency)),
                  c.expected);
    }
}

// Candidates: the renewal's own finished record (same id lineage), an older same-titled plan in
// the same category, one in another category, and one that auto-renews itself. Only the first two
// must join the chain.
TEST(PriceHistory, EarlierPeriodsJoinTheirPlanOnlyWhenTheyBelongToIt) {
    ScopedClock clock(DateTime::local(2026, 1, 10, 12));
    PaymentItem plan = monthlyPlan(QStringLiteral("Netflix"), QDate(2026, 1, 5), 2, 120);
    plan.isAutoRenew = true;
    PaymentItem lastPeriod = monthlyPlan(plan.title, QDate(2025, 11, 5), 2, 100);
    lastPeriod.id = plan.id;
    // The renewal's own record: its id proves where it belongs, whatever its category.
    PaymentItem proven = finishedPeriodItem(lastPeriod);
    proven.categoryId = QStringLiteral("cat_arac");
    PaymentItem sameCategory =
        monthlyPlan(QStringLiteral("Netflix (2024)"), QDate(2024, 5, 5), 2, 90);
    PaymentItem otherCategory =
        monthlyPlan(QStringLiteral("Netflix (2023)"), QDate(2023, 5, 5), 2, 80);
    otherCategory.categoryId = QStringLiteral("cat_arac");
    PaymentItem renewsItself =
        monthlyPlan(QStringLiteral("Netflix (2022)"), QDate(2022, 5, 5), 2, 70);
    renewsItself.isAutoRenew = true;
    // The items are listed out of date order, so the chain's oldest-first order must come from
    // renewalChain itself.
    const QList<PaymentItem> items{plan, otherCategory, proven, renewsItself, sameCategory};

    QStringList titles;
    for (const PaymentItem& member : PriceHistory::renewalChain(plan, items))
        titles.append(member.title + u'/' + member.id.left(4));
    EXPECT_EQ(titles, (QStringList{sameCategory.title + u'/' + sameCategory.id.left(4),
                                   proven.title + u'/' + proven.id.left(4),
                                   plan.title + u'/' + plan.id.left(4)}));
    // A plan outside the renewing plan's category gets a chain of just itself.
    EXPECT_EQ(PriceHistory::renewalChain(otherCategory, items).size(), 1);
}

TEST(PriceImpact, WhatTheYearCostsMoreThanAtThePricesOfFirstJanuary) {
    ScopedClock clock(DateTime::local(2026, 1, 10, 12));
    // Ten instalments, March to December, are raised by 30 each: 300.
    PaymentItem raised = monthlyPlan(QStringLiteral("Netflix"), QDate(2026, 1, 1), 12, 199.99);
    raised = PriceChange::applied(raised, 229.99, QDate(2026, 3, 1), Clock::nowUtc());
    PaymentItem dollars =
        monthlyPlan(QStringLiteral("Cloud"), QDate(2026, 1, 10), 12, 10, QStringLiteral("USD"));
    dollars = PriceChange::applied(dollars, 12, QDate(2026, 7, 10), Clock::nowUtc());
    // Starts in May: its first price of the year is the base.
    PaymentItem lateStart = monthlyPlan(QStringLiteral("Spor"), QDate(2026, 5, 3), 8, 50);
    // Eight instalments from May. September to December are raised by 10 each, but October is
    // cancelled, leaving 3 × 10 = 30.
    lateStart = PriceChange::applied(lateStart, 60, QDate(2026, 9, 3), Clock::nowUtc());
    // May is index 0, so month m is at index m − 5.
    lateStart.installments[10 - 5].isCancelled = true; // October: not paid for, not counted
    // Raised last year, not since: costs nothing more this year.
    PaymentItem raisedBefore = monthlyPlan(QStringLiteral("Su"), QDate(2025, 11, 20), 6, 100);
    raisedBefore = PriceChange::applied(raisedBefore, 120, QDate(2025, 12, 20), Clock::nowUtc());
    // The raise came with the renewal on 1 January: the base is the December price.
    PaymentItem renewing = monthlyPlan(QStringLiteral("Gazete"), QDate(2026, 1, 15), 12, 120);
    renewing.isAutoRenew = true;
    // The finished 2025 period at 100 gives the December base. Each 2026 instalment at 120 then
    // costs 20 more: 12 × 20 = 240.
    PaymentItem lastPeriod = monthlyPlan(renewing.title, QDate(2025, 1, 15), 12, 100);
    lastPeriod.id = renewing.id;
    const PaymentItem finished = finishedPeriodItem(lastPeriod);

    const QList<PaymentItem> items{raised, dollars, lateStart, raisedBefore, renewing, finished};
    const QList<PlanPriceImpact> impacts = PriceHistory::yearImpacts(items, 2026);
    QMap<QString, double> byTitle;
    for (const PlanPriceImpact& impact : impacts)
        byTitle[impact.title] = impact.amountTRY;
    // QMap keeps keys sorted, so this checks the set of plans with an impact. "Su" is absent
    // because its 120 was already the price on 1 January.
    EXPECT_EQ(byTitle.keys(), (QStringList{QStringLiteral("Cloud"), QStringLiteral("Gazete"),
                                           QStringLiteral("Netflix"), QStringLiteral("Spor")}));
    EXPECT_NEAR(byTitle[QStringLiteral("Netflix")], 10 * 30.0, 1e-6);
    EXPECT_NEAR(byTitle[QStringLiteral("Cloud")], 6 * 2 * 35.0, 1e-6);
    EXPECT_NEAR(byTitle[QStringLiteral("Spor")], 3 * 10.0, 1e-6);
    EXPECT_NEAR(byTitle[QStringLiteral("Gazete")], 12 * 20.0, 1e-6);
    EXPECT_EQ(impacts.first().title, QStringLiteral("Cloud")); // largest first

    // The analysis total sums the four plan impacts: 300 + 420 + 30 + 240 = 990.
    const ExpenseAnalysis analysis = ExpenseAnalyses::analyse(items, {}, 2026, std::nullopt);
    EXPECT_NEAR(analysis.priceImpactTRY, 300 + 420 + 30 + 240, 1e-6);
    for (const TopExpense& top : analysis.topExpenses) {
        EXPECT_NEAR(top.priceImpactTRY, top.title == QStringLiteral("Cloud") ? 420 : 0, 1e-6)
            << top.title.toStdString();
    }
    // No plan here is in cat_arac, so the filtered analysis has no impacts.
    const ExpenseAnalysis filtered =
        ExpenseAnalyses::analyse(items, {}, 2026, QStringLiteral("cat_arac"));
    EXPECT_TRUE(filtered.priceImpacts.isEmpty());
    EXPECT_TRUE(PriceHistory::yearImpacts(items, 2025).size() == 1); // "Su" in December 2025
}
