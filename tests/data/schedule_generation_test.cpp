/*
 * Checks how installment schedules and reminders are built, merged and renewed.
 * generateInstallments turns a period, count, month list, due day, total and start date into
 * numbered installments, reusing ids of given installments by number. generateReminders adds
 * reminders per installment from thresholds. mergeInstallmentsWithPaidState lays the paid state of
 * old installments over a regenerated schedule. needsRenewal, renewalStartDate, renewedItem and
 * finishedPeriodItem move an auto-renewing plan into its next period and keep the finished one. A
 * pinned clock and, in one fixture, the Berlin zone make the dates repeatable.
 */
#include "core/utils/errors.h"
#include "data/repositories/schedule_generation.h"
#include "support/clock_fixture.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Turns each due date into its ISO text, so a failed comparison prints readable dates.
QStringList dueDates(const QList<Installment>& installments) {
    QStringList dates;
    for (const Installment& installment : installments)
        dates.append(installment.dueDate.toIso());
    return dates;
}

// Expected due dates are local midnight, written with milliseconds and no zone suffix.
QString midnight(const char* date) {
    return QString::fromLatin1(date) + QStringLiteral("T00:00:00.000");
}

// One row of the parameterised date test. Its name is used both as the test name and as the
// printed value.
struct ScheduleCase {
    const char* name;
    PaymentPeriod period;
    int count;
    QList<int> months;
    int dueDay;
    QDate start;
    QList<const char*> expected;
};

// Lets googletest print the case by its name instead of dumping the struct's bytes.
void PrintTo(const ScheduleCase& c, std::ostream* out) {
    *out << c.name;
}

class ScheduleDates : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(ScheduleDates, FallOnTheExpectedCalendarDays) {
    const ScheduleCase& c = GetParam();
    ScopedClock clock(DateTime::local(2025, 3, 15, 10));
    // The total of 600 has no effect on dates. Only period, count, months, due day and start
    // decide them.
    const QList<Installment> result =
        generateInstallments(QStringLiteral("item"), c.period, c.count, c.months, c.dueDay, 600.0,
                             DateTime::local(c.start));
    QStringList expected;
    for (const char* date : c.expected)
        expected.append(midnight(date));
    EXPECT_EQ(dueDates(result), expected);
    // Installments are numbered from 1 with no gaps, and each one carries the length of the whole
    // schedule.
    for (qsizetype k = 0; k < result.size(); ++k) {
        EXPECT_EQ(result[k].installmentNumber, k + 1);
        EXPECT_EQ(result[k].totalInstallments, result.size());
    }
}

// Due day 31 is clamped to the month's end, giving 28 February in 2025 and 29 February in 2024. A
// yearly plan from 29 February clamps to 28 February in later years. A yearly count of 0 is raised
// to one, dated on the due day of the start month. Due day 0 takes the start's day. A month list
// is used only when its length equals the count, or when the count is 0. Its months can lie before
// the start within the start year, and a smaller month than the one before moves to the next year,
// so 11, 2, 5 gives 2025-11, 2026-02 and 2026-05. For oneTime and everyTwoYears the cases give one
// installment.
INSTANTIATE_TEST_SUITE_P(Periods, ScheduleDates,
                         ::testing::Values(ScheduleCase{"MonthEnds",
                                                        PaymentPeriod::monthly,
                                                        3,
                                                        {},
                                                        31,
                                                        {2025, 1, 31},
                                                        {"2025-01-31", "2025-02-28", "2025-03-31"}},
                                           ScheduleCase{"MonthEndsLeapYear",
                                                        PaymentPeriod::customInstallments,
                                                        3,
                                                        {},
                                                        31,
                                                        {2024, 1, 31},
                                                        {"2024-01-31", "2024-02-29", "2024-03-31"}},
                                           ScheduleCase{"YearCarried",
                                                        PaymentPeriod::monthly,
                                                        3,
                                                        {},
                                                        15,
                                                        {2025, 11, 15},
                                                        {"2025-11-15", "2025-12-15", "2026-01-15"}},
                                           ScheduleCase{"YearlyFromLeapDay",
                                                        PaymentPeriod::yearly,
                                                        3,
                                                        {},
                                                        29,
                                                        {2024, 2, 29},
                                                        {"2024-02-29", "2025-02-28", "2026-02-28"}},
                                           ScheduleCase{"YearlyCountRaisedToOne",
                                                        PaymentPeriod::yearly,
                                                        0,
                                                        {},
                                                        15,
                                                        {2025, 6, 1},
                                                        {"2025-06-15"}},
                                           ScheduleCase{"DueDayZeroTakesStartDay",
                                                        PaymentPeriod::monthly,
                                                        2,
                                                        {},
                                                        0,
                                                        {2025, 3, 10},
                                                        {"2025-03-10", "2025-04-10"}},
                                           ScheduleCase{"MonthListBeforeStart",
                                                        PaymentPeriod::customInstallments,
                                                        2,
                                                        {1, 7},
                                                        31,
                                                        {2025, 5, 10},
                                                        {"2025-01-31", "2025-07-31"}},
                                           ScheduleCase{"MonthListCrossingYearEnd",
                                                        PaymentPeriod::customInstallments,
                                                        3,
                                                        {11, 2, 5},
                                                        31,
                                                        {2025, 11, 1},
                                                        {"2025-11-30", "2026-02-28", "2026-05-31"}},
                                           ScheduleCase{"MonthListOfOtherLengthIgnored",
                                                        PaymentPeriod::customInstallments,
                                                        3,
                                                        {1, 7},
                                                        5,
                                                        {2025, 4, 1},
                                                        {"2025-04-05", "2025-05-05", "2025-06-05"}},
                                           ScheduleCase{"CountZeroTakesMonthList",
                                                        PaymentPeriod::customInstallments,
                                                        0,
                                                        {5, 11},
                                                        31,
                                                        {2025, 1, 1},
                                                        {"2025-05-31", "2025-11-30"}},
                                           ScheduleCase{"OneTimeIgnoresCountAndDueDay",
                                                        PaymentPeriod::oneTime,
                                                        5,
                                                        {1, 2},
                                                        3,
                                                        {2025, 6, 17},
                                                        {"2025-06-17"}},
                                           ScheduleCase{"EveryTwoYearsSingle",
                                                        PaymentPeriod::everyTwoYears,
                                                        4,
                                                        {},
                                                        1,
                                                        {2026, 6, 20},
                                                        {"2026-06-20"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A monthly count of 0 gives twelve installments, so the last is eleven months after 2025-03-15,
// which is 2026-02-15.
TEST(GenerateInstallments, MonthlyCountZeroMakesTwelveEndingAYearLater) {
    const auto result = generateInstallments(QStringLiteral("i"), PaymentPeriod::monthly, 0, {}, 15,
                                             1200.0, DateTime::local(2025, 3, 15));
    ASSERT_EQ(result.size(), 12);
    EXPECT_EQ(result.last().dueDate, DateTime::local(2026, 2, 15));
}

// The total is split evenly and not rounded, giving 100/3. An amount list whose length differs
// from the count is ignored, so 600 over six gives 100 each. A list of matching length is used as
// given. No total gives 0 amounts. A one-time payment takes the whole total even when a
// one-element list is passed.
TEST(GenerateInstallments, Amounts) {
    const DateTime start = DateTime::local(2025, 1, 10);
    const auto even =
        generateInstallments(QStringLiteral("i"), PaymentPeriod::monthly, 3, {}, 10, 100.0, start);
    EXPECT_DOUBLE_EQ(even[0].amount, 100.0 / 3); // unrounded

    const auto wrongLength =
        generateInstallments(QStringLiteral("i"), PaymentPeriod::monthly, 6, {}, 10, 600.0, start,
                             QList<double>{1, 2, 3, 4, 5});
    for (const Installment& i : wrongLength)
        EXPECT_DOUBLE_EQ(i.amount, 100.0);

    const auto custom = generateInstallments(QStringLiteral("i"), PaymentPeriod::monthly, 3, {}, 10,
                                             600.0, start, QList<double>{100, 200, 300});
    EXPECT_EQ((QList<double>{custom[0].amount, custom[1].amount, custom[2].amount}),
              (QList<double>{100, 200, 300}));

    const auto noTotal = generateInstallments(QStringLiteral("i"), PaymentPeriod::yearly, 2, {}, 10,
                                              std::nullopt, start);
    EXPECT_EQ(noTotal[1].amount, 0.0);

    const auto single = generateInstallments(QStringLiteral("i"), PaymentPeriod::oneTime, 1, {}, 10,
                                             750.0, start, QList<double>{5});
    EXPECT_EQ(single[0].amount, 750.0);
}

// The old installment numbered 2 gives its id to the second result, while the others get distinct
// new ids of 36 characters. Every installment starts unpaid, uncancelled, with no alerts, and
// stamped with the pinned time. The expected 07:00Z holds only where local time is three hours
// ahead of UTC on that date.
TEST(GenerateInstallments, FieldsAndIdsReusedByNumber) {
    ScopedClock clock(DateTime::local(2025, 3, 15, 10));
    Installment old;
    old.id = QStringLiteral("kept-2");
    old.installmentNumber = 2;
    const auto result =
        generateInstallments(QStringLiteral("item"), PaymentPeriod::monthly, 3, {}, 1, 30.0,
                             DateTime::local(2025, 4, 1), std::nullopt, QList<Installment>{old});
    EXPECT_EQ(result[1].id, QStringLiteral("kept-2"));
    EXPECT_NE(result[0].id, result[2].id);
    EXPECT_EQ(result[0].id.size(), 36);
    for (const Installment& i : result) {
        EXPECT_EQ(i.paymentItemId, QStringLiteral("item"));
        EXPECT_FALSE(i.isPaid || i.isCancelled || i.isVoiceAlertEnabled || i.isEmailAlertEnabled);
        EXPECT_FALSE(i.paidDate || i.customAlertDate || i.alertEmail);
        EXPECT_EQ(i.updatedAt.toIso(), QStringLiteral("2025-03-15T07:00:00.000Z"));
    }
}

// A missing start date and a month list entry of 13 each throw KavrelError.
TEST(GenerateInstallments, FailsWithoutStartDateOrWithAnInvalidMonth) {
    EXPECT_THROW(generateInstallments(QStringLiteral("i"), PaymentPeriod::monthly, 2, {}, 1, 10.0,
                                      std::nullopt),
                 KavrelError);
    EXPECT_THROW(generateInstallments(QStringLiteral("i"), PaymentPeriod::customInstallments, 2,
                                      {1, 13}, 1, 10.0, DateTime::local(2025, 1, 1)),
                 KavrelError);
}

// For a due date of 5 March 2025, threshold 30 counts back five days to 28 February and
// twenty-five more to 3 February. Thresholds 7, 1 and 0 give 26 February, 4 March and 5 March, all
// at 09:30 local. Reminders come per installment in threshold order, so 2 × 4 = 8, and each
// reminder gets its own id.
TEST(GenerateReminders, ThresholdsGiveCalendarDaysAtHalfPastNine) {
    Installment installment;
    installment.id = QStringLiteral("inst");
    installment.dueDate = DateTime::local(2025, 3, 5);
    Installment second = installment;
    second.id = QStringLiteral("inst2");
    second.isPaid = true; // paid instalments get reminders too
    const auto reminders =
        generateReminders(QStringLiteral("item"), {installment, second}, {30, 7, 1, 0});
    ASSERT_EQ(reminders.size(), 8);
    QStringList firstFour;
    for (int k = 0; k < 4; ++k) {
        firstFour.append(reminders[k].scheduledDate.toIso());
        EXPECT_EQ(reminders[k].installmentId, QStringLiteral("inst"));
        EXPECT_EQ(reminders[k].paymentItemId, QStringLiteral("item"));
        EXPECT_FALSE(reminders[k].isTriggered || reminders[k].isCancelled);
    }
    EXPECT_EQ(firstFour, (QStringList{"2025-02-03T09:30:00.000", "2025-02-26T09:30:00.000",
                                      "2025-03-04T09:30:00.000", "2025-03-05T09:30:00.000"}));
    EXPECT_EQ(reminders[1].daysBefore, 7);
    EXPECT_EQ(reminders[4].installmentId, QStringLiteral("inst2"));
    EXPECT_NE(reminders[0].id, reminders[4].id);
}

TEST(MergeInstallmentsWithPaidState, PaidOnesKeepTheirStateOthersTakeTheNewValues) {
    const DateTime paidAt = DateTime::utc(QDate(2025, 1, 20), 3'600'000'000LL);
    QList<Installment> old;
    for (int n = 1; n <= 6; ++n) {
        Installment i;
        i.id = QStringLiteral("old-%1").arg(n);
        i.installmentNumber = n;
        i.amount = 100;
        if (n <= 2) {
            i.isPaid = true;
            i.paidDate = paidAt;
            i.updatedAt = paidAt;
            i.notes = n == 1 ? std::optional<QString>(QStringLiteral("dekont")) : std::nullopt;
        }
        if (n == 3) {
            i.isCancelled = true;
            i.customAlertDate = DateTime::local(2025, 3, 1, 12);
        }
        old.append(i);
    }
    // The old list is passed in, so fresh installments reuse the old ids by number. Each fresh
    // amount is 900 / 6 = 150.
    QList<Installment> fresh =
        generateInstallments(QStringLiteral("item"), PaymentPeriod::monthly, 6, {}, 1, 900.0,
                             DateTime::local(2025, 1, 1), std::nullopt, old);
    fresh[1].notes = QStringLiteral("yeni not");
    fresh[0].isCancelled = true; // a paid one never comes back cancelled

    // Paid installments keep their paid flag, paidDate and updatedAt, but take the new amount of
    // 150. A fresh cancelled flag is cleared on them. The first keeps its old note "dekont"; the
    // second had no old note and takes the fresh one. Unpaid installments come back exactly as
    // fresh, so installment 3's old cancellation and alert date are dropped. With no old list the
    // fresh list is returned unchanged.
    const auto merged = mergeInstallmentsWithPaidState(old, fresh);
    ASSERT_EQ(merged.size(), 6);
    EXPECT_TRUE(merged[0].isPaid && merged[1].isPaid);
    EXPECT_EQ(merged[0].paidDate, paidAt);
    EXPECT_EQ(merged[0].updatedAt, paidAt);
    EXPECT_EQ(merged[0].notes, QStringLiteral("dekont"));
    EXPECT_EQ(merged[1].notes, QStringLiteral("yeni not"));
    EXPECT_FALSE(merged[0].isCancelled);
    EXPECT_EQ(merged[0].amount, 150.0);
    for (int k = 2; k < 6; ++k) {
        EXPECT_EQ(merged[k], fresh[k]);
        EXPECT_FALSE(merged[k].isPaid || merged[k].isCancelled || merged[k].customAlertDate);
    }
    EXPECT_EQ(mergeInstallmentsWithPaidState({}, fresh), fresh);
}

// An auto-renewing plan of three monthly instalments whose due dates are given.
PaymentItem renewablePlan(PaymentPeriod period, QList<QDate> dues, QList<bool> paid,
                          int dueDay = 15) {
    // The total is always 300, whatever the number of dues, and paid must have at least as many
    // entries as dues, since it is read by the same index.
    PaymentItem item;
    item.id = QStringLiteral("plan");
    item.period = period;
    item.isAutoRenew = true;
    item.installmentCount = int(dues.size());
    item.dueDayOfMonth = dueDay;
    item.totalAmount = 300;
    for (qsizetype k = 0; k < dues.size(); ++k) {
        Installment i;
        i.id = QStringLiteral("i%1").arg(k + 1);
        i.installmentNumber = int(k + 1);
        i.dueDate = DateTime::local(dues[k]);
        i.isPaid = paid[k];
        item.installments.append(i);
    }
    return item;
}

TEST(Renewal, Decisions) {
    const DateTime now = DateTime::local(2025, 6, 1, 10);
    const QList<QDate> past{{2025, 3, 15}, {2025, 4, 15}, {2025, 5, 15}};
    const QList<QDate> lastAhead{{2025, 4, 15}, {2025, 5, 15}, {2025, 6, 15}};
    struct Case {
        const char* name;
        QList<QDate> dues;
        QList<bool> paid;
        bool autoRenew;
        bool expected;
    };
    // With now at 1 June 2025, renewal is needed when the last installment is paid and its due
    // date has passed, or when every installment is paid even though a due date lies ahead. It is
    // not needed when the last is open, when an earlier one is open and the last is still ahead,
    // when auto-renew is off, or when there are no installments.
    const QList<Case> cases{
        {"lastPaidAndPast", past, {false, true, true}, true, true},
        {"lastPaidButAheadWithEarlierOpen", lastAhead, {false, true, true}, true, false},
        {"allPaidEvenIfAhead", lastAhead, {true, true, true}, true, true},
        {"lastOpen", past, {true, true, false}, true, false},
        {"notAutoRenew", past, {true, true, true}, false, false},
    };
    for (const Case& c : cases) {
        PaymentItem item = renewablePlan(PaymentPeriod::monthly, c.dues, c.paid);
        item.isAutoRenew = c.autoRenew;
        EXPECT_EQ(needsRenewal(item, now), c.expected) << c.name;
    }
    PaymentItem empty = renewablePlan(PaymentPeriod::monthly, {}, {});
    EXPECT_FALSE(needsRenewal(empty, now));
}

TEST(Renewal, StartDates) {
    struct Case {
        const char* name;
        PaymentItem item;
        std::optional<QDate> startDate;
        QDate expected;
    };
    PaymentItem listPlan = renewablePlan(PaymentPeriod::customInstallments,
                                         {{2025, 1, 31}, {2025, 7, 31}}, {true, true}, 31);
    listPlan.installmentMonths = {1, 7};
    // Consecutive months continue after the last installment and ignore startDate, so 15 December
    // leads to 15 January. Due day 31 after 30 June gives 31 July, and after 31 January gives 28
    // February. A month list plan restarts from the start month a year on, with day 31. A yearly
    // start of 29 February leads from 2026-02-28 to 2027-03-01. A one-time plan due 30 June with
    // day 31 leads to 1 July of the next year.
    const QList<Case> cases{
        // Consecutive months continue right after the last instalment.
        {"monthlyAcrossYearEnd",
         renewablePlan(PaymentPeriod::monthly, {{2025, 11, 15}, {2025, 12, 15}}, {true, true}),
         QDate(2025, 3, 15),
         {2026, 1, 15}},
        {"monthlyMidYear",
         renewablePlan(PaymentPeriod::customInstallments, {{2025, 5, 31}, {2025, 6, 30}},
                       {true, true}, 31),
         std::nullopt,
         {2025, 7, 31}},
        {"monthlyIntoShortMonth",
         renewablePlan(PaymentPeriod::monthly, {{2025, 1, 31}}, {true}, 31),
         std::nullopt,
         {2025, 2, 28}},
        {"monthListNextYear", listPlan, QDate(2025, 3, 1), {2026, 3, 31}},
        {"yearlyLeapDayCarries",
         renewablePlan(PaymentPeriod::yearly, {{2025, 2, 28}, {2026, 2, 28}}, {true, true}, 29),
         QDate(2024, 2, 29),
         {2027, 3, 1}},
        {"everyTwoYears",
         renewablePlan(PaymentPeriod::everyTwoYears, {{2026, 6, 20}}, {true}, 20),
         QDate(2026, 6, 20),
         {2028, 6, 20}},
        {"oneTimeDayPastMonthEnd",
         renewablePlan(PaymentPeriod::oneTime, {{2025, 6, 30}}, {true}, 31),
         QDate(2025, 6, 30),
         {2026, 7, 1}},
    };
    // Each case is copied, because the list is const and setting startDate changes the item.
    for (Case c : cases) {
        if (c.startDate)
            c.item.startDate = DateTime::local(*c.startDate);
        EXPECT_EQ(renewalStartDate(c.item), DateTime::local(c.expected)) << c.name;
    }
}

TEST(Renewal, RenewedItemGetsAFreshEvenSchedule) {
    ScopedClock clock(DateTime::local(2026, 1, 2, 10));
    PaymentItem item =
        renewablePlan(PaymentPeriod::monthly, {{2025, 10, 15}, {2025, 11, 15}, {2025, 12, 15}},
                      {true, true, true});
    item.isStopped = true;
    item.stoppedDate = DateTime::local(2025, 12, 1);
    item.reminderThresholds = {1};
    // The last due date was 15 December 2025, so the new period starts 15 January 2026. The 300
    // total is split into three installments of 100 with new ids, one reminder per installment for
    // the single threshold. The stop is cleared and updatedAt is the pinned time.
    const PaymentItem renewed = renewedItem(item);
    EXPECT_EQ(renewed.startDate, DateTime::local(2026, 1, 15));
    ASSERT_EQ(renewed.installments.size(), 3);
    EXPECT_EQ(renewed.installments[0].dueDate, DateTime::local(2026, 1, 15));
    EXPECT_EQ(renewed.installments[2].dueDate, DateTime::local(2026, 3, 15));
    EXPECT_EQ(renewed.installments[0].amount, 100.0);
    EXPECT_NE(renewed.installments[0].id, item.installments[0].id);
    EXPECT_EQ(renewed.reminders.size(), 3);
    EXPECT_FALSE(renewed.isStopped || renewed.stoppedDate);
    EXPECT_EQ(renewed.updatedAt, Clock::nowUtc());
}

TEST(Renewal, FinishedPeriodIsAPlanOfItsOwnThatNeverRenews) {
    ScopedClock clock(DateTime::local(2026, 1, 2, 10));
    PaymentItem item =
        renewablePlan(PaymentPeriod::monthly, {{2025, 12, 15}, {2026, 1, 15}}, {true, false}, 15);
    item.title = QStringLiteral("Spor salonu");
    item.createdAt = DateTime::local(2025, 1, 1).toUtc();
    item.installments[0].paidDate = DateTime::local(2025, 12, 16).toUtc();
    item.reminders = generateReminders(item.id, item.installments, {1});
    // The finished copy gets a new id, a title carrying the years of its first and last due dates,
    // no auto-renew and no reminders, and a createdAt earlier than the plan's. Each installment
    // keeps its number, paid state, paidDate and due date under a new id that points to the copy.
    const PaymentItem finished = finishedPeriodItem(item);
    EXPECT_NE(finished.id, item.id);
    EXPECT_EQ(finished.title, QStringLiteral("Spor salonu (2025–2026)"));
    EXPECT_FALSE(finished.isAutoRenew);
    EXPECT_TRUE(finished.reminders.isEmpty());
    EXPECT_LT(finished.createdAt, item.createdAt);
    ASSERT_EQ(finished.installments.size(), 2);
    for (qsizetype k = 0; k < 2; ++k) {
        const Installment& kept = finished.installments[k];
        EXPECT_NE(kept.id, item.installments[k].id);
        EXPECT_EQ(kept.paymentItemId, finished.id);
        EXPECT_EQ(kept.installmentNumber, item.installments[k].installmentNumber);
        EXPECT_EQ(kept.isPaid, item.installments[k].isPaid);
        EXPECT_EQ(kept.paidDate, item.installments[k].paidDate);
        EXPECT_EQ(kept.dueDate, item.installments[k].dueDate);
    }
    // Another device renewing the same plan makes the same record, so a merge keeps it once.
    const PaymentItem again = finishedPeriodItem(item);
    EXPECT_EQ(again.id, finished.id);
    EXPECT_EQ(again.installments[1].id, finished.installments[1].id);
    PaymentItem nextYear = item;
    nextYear.installments[0].dueDate = DateTime::local(2026, 12, 15);
    EXPECT_NE(finishedPeriodItem(nextYear).id, finished.id);
}

TEST(Generation, RefusesCountsPastTheLimitBeforeAllocating) {
    const DateTime start = DateTime::local(2025, 1, 1);
    // A count of two billion throws before any list is built for each of these periods, while
    // exactly kMaxInstallments is accepted and produces that many installments.
    for (PaymentPeriod period :
         {PaymentPeriod::monthly, PaymentPeriod::yearly, PaymentPeriod::customInstallments}) {
        EXPECT_THROW(
            generateInstallments(QStringLiteral("p"), period, 2'000'000'000, {}, 1, 10.0, start),
            KavrelError);
        EXPECT_EQ(
            generateInstallments(QStringLiteral("p"), period, kMaxInstallments, {}, 1, 10.0, start)
                .size(),
            kMaxInstallments);
    }
    // A single payment ignores the count.
    EXPECT_EQ(generateInstallments(QStringLiteral("p"), PaymentPeriod::oneTime, 2'000'000'000, {},
                                   1, 10.0, start)
                  .size(),
              1);
}

// Berlin switches to summer time on 30 March 2025: counting 24-hour steps back from local
// midnight of 31 March lands on 29 March, one calendar day too early.
class BerlinTime : public ::testing::Test {
protected:
    // Saves TZ, switches the process to Berlin time, and calls tzset so the C library reads the
    // new zone. On Windows the test is skipped instead.
    void SetUp() override {
#ifdef Q_OS_WIN
        GTEST_SKIP() << "the C runtime's TZ knows only the United States' summer-time dates";
#endif
        m_previous = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    // Puts the saved TZ back and calls tzset again, so later tests run in the zone they started
    // with.
    void TearDown() override {
        qputenv("TZ", m_previous);
        tzset();
    }

private:
    // The TZ value seen in SetUp, put back by TearDown.
    QByteArray m_previous;
};

TEST_F(BerlinTime, RemindersAndDaysRemainingUseCalendarDays) {
    ScopedClock clock(DateTime::local(2025, 3, 29, 10));
    // In July Berlin is two hours ahead of UTC, so local noon is 10:00 UTC. Any other hour means
    // the zone change did not take effect.
    ASSERT_EQ(DateTime::local(2025, 7, 1, 12).toUtc().hour(), 10) << "zone not switched";
    const auto installments = generateInstallments(QStringLiteral("i"), PaymentPeriod::monthly, 1,
                                                   {}, 31, 10.0, DateTime::local(2025, 3, 1));
    ASSERT_EQ(installments[0].dueDate.toIso(), QStringLiteral("2025-03-31T00:00:00.000"));
    // From 29 March 10:00 to 31 March is less than two full days across the summer-time switch,
    // yet daysRemaining counts two calendar days.
    EXPECT_EQ(installments[0].daysRemaining(), 2);

    const auto reminders = generateReminders(QStringLiteral("i"), installments, {1, 2});
    // Thresholds 1 and 2 land on 30 and 29 March at 09:30 local, counted in calendar days across
    // the switch.
    EXPECT_EQ(reminders[0].scheduledDate.toIso(), QStringLiteral("2025-03-30T09:30:00.000"));
    EXPECT_EQ(reminders[1].scheduledDate.toIso(), QStringLiteral("2025-03-29T09:30:00.000"));
}

} // namespace
