/*
 * Tests for reminder scheduling. A plan's reminders are turned into scheduled, cancelled or
 * immediately shown notifications through `NotificationService`, and each call lands in a
 * `RecordingNotifier` that the tests inspect. Most tests share a fixture with a clock pinned at
 * `kNow`, in-memory settings, the recording notifier, the service and `ReminderNotifications`, and
 * they await its coroutine tasks with `QCoro::waitFor`. Calls that are not awaited are followed
 * with `waitUntil`, which spins the event loop. Two groups build the program's full services
 * instead, so that scheduling is driven by the repository and the store.
 */
#include "services/reminder_notifications.h"

#include "core/utils/diagnostic_log.h"
#include "core/utils/settings_store.h"
#include "data/database/sqlite_helper.h"
#include "data/repositories/payment_repository.h"
#include "services/notification_service.h"
#include "services/reminder_actions.h"
#include "support/clock_fixture.h"
#include "support/record_builders.h"
#include "support/recording_notifier.h"
#include "support/test_services.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

using Kind = RecordingNotifier::Kind;
using namespace reminder_texts;

namespace {

// Saturday 15 March 2025, 10:00 local time. Every day count below is taken from this date: a due
// date of 10 March is 5 days overdue, and 19 March is 4 days ahead.
const DateTime kNow = DateTime::local(2025, 3, 15, 10, 0, 0);

// Processes Qt events in 10 ms slices until `done` holds or `timeoutMs` passes. The result is a
// final call to `done`, so a condition met during the last slice still counts. Calls that are not
// awaited reach the notifier only as the loop runs, so this is needed to wait for them.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// An item with one instalment per due date (all in one plan) and a reminder on each due day.
PaymentItem itemDueOn(const QString& id, const QString& title, QList<QDate> dues) {
    // With the single threshold 0, `makeItem` gives one due-day reminder per instalment. The loop
    // below indexes instalments and reminders by the same `i`, so it relies on both lists having
    // `dues.size()` entries in the same order. `dues` must not be empty, because `first()` is
    // read.
    PaymentItem item = makeItem(id, int(dues.size()), dues.first(), {0});
    item.title = title;
    for (qsizetype i = 0; i < dues.size(); ++i) {
        item.installments[i].dueDate = DateTime::local(dues[i]);
        item.reminders[i].scheduledDate = DateTime::local(dues[i]);
    }
    return item;
}

// The members are built in declaration order. The clock is pinned first, `service` takes
// references to `notifier` and `settings`, and `reminders` takes a reference to `service`, so
// reordering them would hand over objects that are not yet built.
class ReminderNotificationsTest : public ::testing::Test {
protected:
    ReminderNotificationsTest() {
        // Collects every diagnostic line, so that a test can assert that nothing was logged. The
        // destructor clears the sink, so the lambda that captures `this` is never called after the
        // fixture is gone.
        setDiagnosticSink([this](const QString& line) { diagnostics.append(line); });
    }
    ~ReminderNotificationsTest() override { setDiagnosticSink(nullptr); }

    // Only the notifications shown at once, such as summaries, leaving out schedule and cancel
    // calls.
    QList<RecordingNotifier::Call> shows() const { return notifier.callsOf(Kind::show); }

    ScopedClock clock{kNow};
    MemorySettingsStore settings;
    RecordingNotifier notifier;
    NotificationService service{notifier, settings};
    ReminderNotifications reminders{service};
    QStringList diagnostics;
};

TEST(ReminderTexts, AmountsAndStates) {
    // Amounts are written with two decimals and no grouping: 99.999 rounds up to "100.00",
    // 1234567.891 becomes "1234567.89", the sign of -20 is kept and NaN is written as "NaN".
    const std::pair<double, const char*> amounts[] = {
        {1500.5, "1500.50"}, {1234567.891, "1234567.89"}, {0.0, "0.00"},
        {-20.0, "-20.00"},   {std::nan(""), "NaN"},       {99.999, "100.00"},
    };
    for (const auto& [amount, text] : amounts)
        EXPECT_EQ(amountText(amount), QString::fromUtf8(text)) << amount;

    // `dueState` reads a negative count as days overdue, zero as the last day and a positive count
    // as days left.
    EXPECT_EQ(dueState(-5), QStringLiteral("5 gün gecikti"));
    EXPECT_EQ(dueState(0), QStringLiteral("Bugün son gün!"));
    EXPECT_EQ(dueState(2), QStringLiteral("2 gün kaldı"));
}

TEST(ReminderTexts, NumbersAreTheSameInEveryRun) {
    // Fixed values: a change of the hash would orphan notifications of earlier runs.
    Reminder reminder;
    reminder.id = QStringLiteral("3f1c2a9e-5b7d-4c1e-9a2f-6d8e0b4c7a15");
    // The expected numbers are pinned constants; reminders and voice alerts with the same id must
    // still get different numbers.
    EXPECT_EQ(reminderNumber(reminder), 1816302702);
    EXPECT_EQ(voiceAlertNumber(QStringLiteral("9b2e4f60-1d3a-4c8b-a7e5-2f0c9d6b1e83")), 1292162937);
    EXPECT_NE(voiceAlertNumber(reminder.id), reminderNumber(reminder));
}

TEST_F(ReminderNotificationsTest, ActiveRemindersAreScheduledWithTheirTextsOthersCancelled) {
    // Two instalments, the first due on 1 April, with thresholds 7 and 0. As the comment on
    // instalment 1 below shows, `reminders[0]` and `[1]` belong to instalment 0 and `[2]` and
    // `[3]` to instalment 1.
    PaymentItem item = makeItem(QStringLiteral("a"), 2, QDate(2025, 4, 1), {7, 0});
    item.title = QStringLiteral("Kasko");
    item.currency = QStringLiteral("EUR");
    item.installments[0].amount = 1500.5;
    item.installments[1].isPaid = true; // its reminders r7 and r0 are not active
    // A copy of reminder 0 that points at an instalment the item does not have and fires 3 days
    // before.
    Reminder orphan = item.reminders[0];
    orphan.id = QStringLiteral("orphan");
    orphan.installmentId = QStringLiteral("gone");
    orphan.daysBefore = 3;
    // The triggered and cancelled copies differ from the active reminder 1 only in these flags and
    // their ids, so the flags alone must keep them from being scheduled.
    Reminder triggered = item.reminders[1];
    triggered.id = QStringLiteral("triggered");
    triggered.isTriggered = true;
    Reminder cancelled = item.reminders[1];
    cancelled.id = QStringLiteral("cancelled");
    cancelled.isCancelled = true;
    item.reminders << orphan << triggered << cancelled;

    QCoro::waitFor(reminders.scheduleItem(item));

    const auto first = notifier.scheduled(reminderNumber(item.reminders[0]));
    EXPECT_EQ(first.content, (NotificationContent{QStringLiteral("Ödeme Hatırlatması: Kasko"),
                                                  QStringLiteral("Taksit 1/2 (1500.50 EUR) - "
                                                                 "7 gün kaldı"),
                                                  QStringLiteral("a"), false, reminderActions()}));
    EXPECT_EQ(reminderActions().value(1).label, QStringLiteral("Ödendi"));
    EXPECT_EQ(reminderActions().value(2).label, QStringLiteral("Yarın Hatırlat"));
    // 1 April minus 7 days is 25 March; the reminder is placed at 09:30 on that day.
    EXPECT_EQ(first.at, DateTime::local(2025, 3, 25, 9, 30));
    EXPECT_EQ(notifier.scheduled(reminderNumber(item.reminders[1])).content.body,
              QStringLiteral("Taksit 1/2 (1500.50 EUR) - Bugün son ödeme günü!"));
    // Without a matching instalment the text falls back to "1/1" and an amount of 0.00, still in
    // the item's currency.
    EXPECT_EQ(notifier.scheduled(reminderNumber(orphan)).content.body,
              QStringLiteral("Taksit 1/1 (0.00 EUR) - 3 gün kaldı"));
    // Without its instalment there is nothing to pay or put off: only a click opens the plan.
    EXPECT_EQ(notifier.scheduled(reminderNumber(orphan)).content.actions,
              QList<NotificationAction>{reminderActions().first()});
    // The paid instalment's two reminders and the flagged copies are each cancelled by number and
    // never scheduled.
    for (const Reminder& inactive : {item.reminders[2], item.reminders[3], triggered, cancelled}) {
        EXPECT_TRUE(notifier.wasCancelled(reminderNumber(inactive))) << inactive.id.toStdString();
        EXPECT_FALSE(notifier.wasScheduled(reminderNumber(inactive)));
    }
    // Three schedules (reminders 0 and 1 and the orphan) plus four cancels.
    EXPECT_EQ(notifier.calls.size(), 7);

    // Marked unpaid again: its future reminders come back.
    item.installments[1].isPaid = false;
    // Cleared so that only the second pass is checked.
    notifier.calls.clear();
    QCoro::waitFor(reminders.scheduleItem(item));
    EXPECT_TRUE(notifier.wasScheduled(reminderNumber(item.reminders[2])));
    EXPECT_TRUE(notifier.wasScheduled(reminderNumber(item.reminders[3])));
}

TEST_F(ReminderNotificationsTest, StartUpSummaryCountsWhatIsDueWithinThreeDaysOrOverdue) {
    // At `kNow`, 10 March is 5 days overdue and counts, while 10 April does not. Of the `soon`
    // dates, the 14th is paid and the 15th cancelled, so only the 16th (1 day) and the 18th (3
    // days) count. `later` is 4 days out. `stopped` and `archived` are skipped whatever their
    // dates, so the total is 3.
    PaymentItem overdue = itemDueOn(QStringLiteral("o"), QStringLiteral("Kira"),
                                    {QDate(2025, 3, 10), QDate(2025, 4, 10)});
    PaymentItem soon =
        itemDueOn(QStringLiteral("s"), QStringLiteral("Elektrik"),
                  {QDate(2025, 3, 14), QDate(2025, 3, 15), QDate(2025, 3, 16), QDate(2025, 3, 18)});
    soon.installments[0].isPaid = true;      // paid: not counted
    soon.installments[1].isCancelled = true; // cancelled: not counted
    PaymentItem later =
        itemDueOn(QStringLiteral("l"), QStringLiteral("Su"), {QDate(2025, 3, 19)}); // 4 days
    PaymentItem stopped =
        itemDueOn(QStringLiteral("x"), QStringLiteral("Durdu"), {QDate(2025, 3, 12)});
    stopped.isStopped = true;
    PaymentItem archived =
        itemDueOn(QStringLiteral("y"), QStringLiteral("Arşiv"), {QDate(2025, 3, 15)});
    archived.isArchived = true;

    const int count =
        QCoro::waitFor(reminders.rescheduleAll({overdue, stopped, soon, later, archived}));

    EXPECT_EQ(count, 3);
    ASSERT_EQ(shows().size(), 1);
    // 999001 is the fixed number of the summary notification. `foldRound` reuses it, so a new
    // summary replaces the old one.
    EXPECT_EQ(shows()[0].number, 999001);
    EXPECT_EQ(shows()[0].content.title,
              QStringLiteral("🔔 Yaklaşan / Bekleyen Ödeme Hatırlatması (3)"));
    // The body names one entry, the overdue Kira with 5 days, and counts the other two.
    EXPECT_EQ(shows()[0].content.body,
              QStringLiteral("Kira (5 gün gecikti) ve 2 ödeme daha bekliyor."));
    EXPECT_EQ(shows()[0].content.actions, summaryActions());
    EXPECT_EQ(summaryActions().value(1).label, QStringLiteral("Tümünü Yarın Hatırlat"));
    QStringList summed;
    // The summary's number maps to the three instalments it covers, in this order, so that its
    // buttons can act on all of them.
    for (const ReminderTarget& target : reminders.targetsOf(999001))
        summed.append(target.installmentId);
    EXPECT_EQ(summed, (QStringList{overdue.installments[0].id, soon.installments[2].id,
                                   soon.installments[3].id}));
    // The plans themselves were rescheduled; stopped and archived ones left alone.
    EXPECT_TRUE(notifier.wasScheduled(reminderNumber(later.reminders[0])));
    EXPECT_TRUE(notifier.wasScheduled(reminderNumber(soon.reminders[2])));
    for (const PaymentItem& untouched : {stopped, archived}) {
        for (const Reminder& reminder : untouched.reminders) {
            EXPECT_FALSE(notifier.wasScheduled(reminderNumber(reminder)));
            EXPECT_FALSE(notifier.wasCancelled(reminderNumber(reminder)));
        }
    }
    EXPECT_TRUE(diagnostics.isEmpty()) << diagnostics.join(u'\n').toStdString();
}

TEST_F(ReminderNotificationsTest, SummaryOfOneEntryAndNoSummaryWithoutOne) {
    const PaymentItem today =
        itemDueOn(QStringLiteral("t"), QStringLiteral("Vergi"), {QDate(2025, 3, 15)});
    // A single counted entry gives a body with no "and N more" part.
    EXPECT_EQ(QCoro::waitFor(reminders.rescheduleAll({today})), 1);
    ASSERT_EQ(shows().size(), 1);
    EXPECT_EQ(shows()[0].content.title,
              QStringLiteral("🔔 Yaklaşan / Bekleyen Ödeme Hatırlatması (1)"));
    EXPECT_EQ(shows()[0].content.body, QStringLiteral("Vergi (Bugün son gün!)"));
    // Its reminder (due today at midnight) is shown 10 seconds after the pass.
    EXPECT_EQ(notifier.scheduled(reminderNumber(today.reminders[0])).at, kNow.addSecs(10));

    notifier.calls.clear();
    const PaymentItem far =
        itemDueOn(QStringLiteral("f"), QStringLiteral("Sigorta"), {QDate(2025, 3, 19)});
    // 19 March is 4 days away, outside the three-day window, so the count is 0 and nothing is
    // shown.
    EXPECT_EQ(QCoro::waitFor(reminders.rescheduleAll({far})), 0);
    EXPECT_TRUE(shows().isEmpty());
}

TEST_F(ReminderNotificationsTest, VoiceAlertOffCancelsTheNumberThatOnScheduled) {
    const QString installment = QStringLiteral("9b2e4f60-1d3a-4c8b-a7e5-2f0c9d6b1e83");
    // Neither call is awaited, so the test waits for both calls to reach the notifier. The cancel
    // must carry the same number as the schedule, derived from the instalment id and pinned in the
    // texts test above.
    reminders.updateVoiceAlert(installment, DateTime::local(2025, 3, 20, 14, 0), true);
    reminders.updateVoiceAlert(installment, DateTime::local(2025, 3, 20, 14, 0), false);
    ASSERT_TRUE(waitUntil([&] { return notifier.calls.size() == 2; }));
    EXPECT_EQ(notifier.calls[0].kind, Kind::schedule);
    EXPECT_EQ(notifier.calls[0].number, 1292162937);
    EXPECT_EQ(notifier.calls[0].content.payload, installment);
    EXPECT_EQ(notifier.calls[1], (RecordingNotifier::Call{Kind::cancel, 1292162937, {}, {}}));
}

TEST_F(ReminderNotificationsTest, RepositoryCallsTakeEffectInCallOrderWhileInitialising) {
    // The notifier's initialisation is delayed by 30 ms. Both unawaited calls below must wait for
    // it and still take effect in call order, with initialisation happening once.
    notifier.initializeDelayMs = 30;
    const PaymentItem item = makeItem(QStringLiteral("a"), 2, QDate(2025, 4, 1), {7, 0});
    const int last = reminderNumber(item.reminders[3]);
    // As the repository does at start and then on a cancelled instalment: nothing awaited.
    reminders.scheduleNotificationsForItem(item);
    reminders.cancelNotifications({last});
    // Four calls for the item's four reminders, then the cancel of the last one, which must stay
    // last.
    ASSERT_TRUE(waitUntil([&] { return notifier.calls.size() == 5; }));
    EXPECT_EQ(notifier.calls.last(), (RecordingNotifier::Call{Kind::cancel, last, {}, {}}));
    EXPECT_EQ(notifier.initializeCount, 1);
}

TEST_F(ReminderNotificationsTest, AnEditedPlansReplacedRemindersDoNotComeToo) {
    PaymentItem item = makeItem(QStringLiteral("a"), 1, QDate(2025, 4, 1), {7});
    QCoro::waitFor(reminders.scheduleItem(item));
    const int old = reminderNumber(item.reminders[0]);
    // An edit makes the reminders anew, with new ids.
    item.reminders[0].id = QStringLiteral("new-reminder");
    notifier.calls.clear();
    QCoro::waitFor(reminders.scheduleItem(item));
    EXPECT_TRUE(notifier.wasCancelled(old));
    EXPECT_TRUE(notifier.wasScheduled(reminderNumber(item.reminders[0])));
    EXPECT_TRUE(reminders.targetsOf(old).isEmpty());
}

TEST_F(ReminderNotificationsTest, OnlyRemindersWithinTheHorizonAreScheduledAsTheDaysPass) {
    // Due 60 and 61 days ahead, and one of an earlier day (the service would drop it).
    const PaymentItem item = itemDueOn(QStringLiteral("h"), QStringLiteral("Aidat"),
                                       {QDate(2025, 3, 1), QDate(2025, 5, 14), QDate(2025, 5, 15)});
    const int past = reminderNumber(item.reminders[0]);
    const int within = reminderNumber(item.reminders[1]);
    const int beyond = reminderNumber(item.reminders[2]);
    QSignalSpy moved(&reminders, &ReminderNotifications::horizonMoved);

    QCoro::waitFor(reminders.rescheduleAll({item}));
    EXPECT_TRUE(notifier.wasScheduled(within));
    EXPECT_FALSE(notifier.wasScheduled(beyond));
    EXPECT_FALSE(notifier.wasCancelled(beyond));
    EXPECT_EQ(notifier.callsOf(Kind::schedule).size(), 1);
    EXPECT_FALSE(notifier.wasCancelled(past));
    reminders.checkHorizon();
    // `checkHorizon` emits `horizonMoved` only when the day has changed since the last scheduling.
    EXPECT_EQ(moved.size(), 0); // the same day

    // A day later the next one comes within reach, and only it is scheduled.
    clock.set(kNow.addSecs(24 * 60 * 60));
    reminders.checkHorizon();
    EXPECT_EQ(moved.size(), 1);
    notifier.calls.clear();
    // Only the reminder that has just come within reach is scheduled; the one already scheduled is
    // not sent again.
    QCoro::waitFor(reminders.extendHorizon({item}));
    EXPECT_EQ(notifier.calls.size(), 1);
    EXPECT_EQ(notifier.scheduled(beyond).at, DateTime::local(2025, 5, 15, 9, 30));
    EXPECT_EQ(reminders.targetsOf(beyond).value(0).installmentId, item.installments[2].id);
    reminders.checkHorizon();
    EXPECT_EQ(moved.size(), 1);

    // An edit that moves a scheduled reminder out of reach takes it back.
    PaymentItem movedOut = item;
    // 1 September is beyond the horizon, so the earlier schedule must be cancelled. Its target
    // stays known.
    movedOut.reminders[1].scheduledDate = DateTime::local(QDate(2025, 9, 1));
    notifier.calls.clear();
    QCoro::waitFor(reminders.scheduleItem(movedOut));
    EXPECT_TRUE(notifier.wasCancelled(within));
    EXPECT_FALSE(notifier.wasScheduled(within));
    EXPECT_FALSE(notifier.wasCancelled(past));
    // Known without being scheduled: a voice alert of its instalment gets the buttons.
    EXPECT_EQ(reminders.targetsOf(within).value(0).installmentId, item.installments[1].id);
}

TEST(ReminderHorizon, TheProgramsServicesScheduleWhatComesWithinReachWhenTheDayChanges) {
    ScopedClock clock{kNow};
    auto recording = std::make_unique<RecordingNotifier>();
    RecordingNotifier& notifier = *recording;
    // The unavailable platform with the recording notifier put in its place, so the full services
    // run without a real notification system.
    PlatformServices platform = Platform::unavailable();
    platform.notifier = std::move(recording);
    TestServices services({}, std::move(platform));
    services->repository().initialize();
    const PaymentItem item =
        itemDueOn(QStringLiteral("h"), QStringLiteral("Aidat"), {QDate(2025, 5, 15)});
    services->repository().addPaymentItem(item);
    QCoro::waitFor(services->reminders().rescheduleAll(services->repository().items()));
    const int number = reminderNumber(item.reminders[0]);
    // 15 May is 61 days out, so the first pass leaves it unscheduled.
    ASSERT_FALSE(notifier.wasScheduled(number));

    clock.set(kNow.addSecs(24 * 60 * 60));
    services->reminders().checkHorizon();
    // The day change reaches scheduling through the services' own wiring without being awaited
    // here, so the test polls for up to 20 s.
    EXPECT_TRUE(waitUntil([&] { return notifier.wasScheduled(number); }, 20000));
}

// The program's services over a store: the loaded plans hold no reminders, and what is
// scheduled is read from the store as it stands after each write.
class RemindersFromTheStore : public ::testing::Test {
protected:
    RemindersFromTheStore() {
        // The raw pointer is taken before ownership moves into `platform` and then into
        // `services`. It stays valid as long as `services` holds the notifier.
        auto recording = std::make_unique<RecordingNotifier>();
        notifier = recording.get();
        PlatformServices platform = Platform::unavailable();
        platform.notifier = std::move(recording);
        // `services` is an optional so that it can be built only after the notifier has been put
        // into the platform.
        services.emplace(SyncConfig{}, std::move(platform));
        repository().initialize();
    }
    PaymentRepository& repository() { return (*services)->repository(); }
    // The kind of the last call for the number, once the calls before it have reached the
    // notifier.
    std::optional<Kind> lastCallFor(int number) const {
        // Walks back from the newest call, so the first match is the last call for `number`. The
        // result is `nullopt` if the number was never used.
        for (qsizetype i = notifier->calls.size() - 1; i >= 0; --i) {
            if (notifier->calls[i].number == number)
                return notifier->calls[i].kind;
        }
        return std::nullopt;
    }
    bool lastCallIs(int number, Kind kind) {
        // Waits up to the default 10 s, because repository writes reach the notifier without being
        // awaited.
        return waitUntil([&] { return lastCallFor(number) == kind; });
    }

    ScopedClock clock{kNow};
    RecordingNotifier* notifier = nullptr;
    std::optional<TestServices> services;
};

TEST_F(RemindersFromTheStore, AnEditedPlansNewRemindersComeAndItsOldOnesNever) {
    const PaymentItem item = itemDueOn(QStringLiteral("e"), QStringLiteral("Aidat"),
                                       {QDate(2025, 3, 20), QDate(2025, 4, 20)});
    repository().addPaymentItem(item);
    // The plans loaded by the repository carry no reminders, yet their reminders are scheduled
    // from the store.
    EXPECT_TRUE(repository().items().first().reminders.isEmpty());
    for (const Reminder& reminder : item.reminders)
        ASSERT_TRUE(lastCallIs(reminderNumber(reminder), Kind::schedule));

    PaymentItem edited = *repository().findItem(QStringLiteral("e"));
    // A new threshold makes the store replace the reminders, giving two new ones, one per
    // instalment, and every old number must end cancelled.
    edited.reminderThresholds = {1};
    repository().updatePaymentItem(edited);
    const QList<Reminder> stored = (*services)->store().remindersOf(QStringLiteral("e"));
    ASSERT_EQ(stored.size(), 2);
    for (const Reminder& reminder : item.reminders)
        EXPECT_TRUE(lastCallIs(reminderNumber(reminder), Kind::cancel));

    QCoro::waitFor((*services)->reminders().rescheduleAll(repository().items()));
    for (const Reminder& reminder : stored)
        EXPECT_TRUE(lastCallIs(reminderNumber(reminder), Kind::schedule));
    // A later full pass must not bring an old number back: its last call is still the cancel.
    for (const Reminder& reminder : item.reminders)
        EXPECT_EQ(lastCallFor(reminderNumber(reminder)), Kind::cancel);
}

TEST_F(RemindersFromTheStore, ASnoozeKeepsThePlansOtherReminders) {
    const PaymentItem item = itemDueOn(QStringLiteral("s"), QStringLiteral("Kira"),
                                       {QDate(2025, 3, 16), QDate(2025, 4, 16)});
    repository().addPaymentItem(item);
    const int later = reminderNumber(item.reminders[1]);
    ASSERT_TRUE(lastCallIs(later, Kind::schedule));

    (*services)->reminderActions().snooze(item.installments[0].id, std::nullopt);
    EXPECT_TRUE(lastCallIs(snoozeNumber(item.installments[0].id), Kind::schedule));
    EXPECT_EQ(lastCallFor(later), Kind::schedule);
}

// Reminders of `count` plans, one instalment each, due `firstDue` and the days after, as one
// round of the timetable: the order they were scheduled in, not their urgency.
QList<ScheduledNotification> roundOf(ReminderNotifications& reminders, int count, QDate firstDue,
                                     QList<PaymentItem>* made = nullptr) {
    QList<ScheduledNotification> round;
    // Built from the last plan down, so the round lists the least urgent plan first and the
    // folding has to sort by due date itself. Each entry has the reminder's number, a title only
    // and the time `kNow`.
    for (int i = count - 1; i >= 0; --i) {
        const PaymentItem item = itemDueOn(QStringLiteral("p%1").arg(i),
                                           QStringLiteral("Plan %1").arg(i), {firstDue.addDays(i)});
        QCoro::waitFor(reminders.scheduleItem(item));
        round.append({reminderNumber(item.reminders[0]), {title(item), {}, item.id}, kNow});
        if (made)
            made->append(item);
    }
    return round;
}

TEST_F(ReminderNotificationsTest, ABurstShowsTheThreeMostUrgentAndOneSummaryOfAll) {
    const QList<ScheduledNotification> few = roundOf(reminders, 3, QDate(2025, 3, 16));
    // Three entries or fewer pass through unchanged.
    EXPECT_EQ(reminders.foldRound(few).size(), 3); // three or fewer: as they are

    QList<PaymentItem> items;
    // Ten plans due from 13 to 22 March, with plan 0 (13 March) the most urgent, plus one
    // notification that is not a reminder.
    QList<ScheduledNotification> burst = roundOf(reminders, 10, QDate(2025, 3, 13), &items);
    burst.append({4242, {QStringLiteral("başka"), {}, {}}, kNow}); // not a reminder: kept
    const QList<ScheduledNotification> shown = reminders.foldRound(burst);
    // The folded round holds the foreign notification first, then the three most urgent reminders,
    // then one summary of all ten: 1 + 3 + 1 = 5.
    ASSERT_EQ(shown.size(), 5);
    EXPECT_EQ(shown[0].number, 4242);
    QStringList titles;
    for (qsizetype i = 1; i < 4; ++i)
        titles.append(shown[i].content.title);
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Ödeme Hatırlatması: Plan 0"),
                                   QStringLiteral("Ödeme Hatırlatması: Plan 1"),
                                   QStringLiteral("Ödeme Hatırlatması: Plan 2")}));
    const ScheduledNotification& summary = shown[4];
    EXPECT_EQ(summary.number, 999001);
    EXPECT_EQ(summary.content.title, QStringLiteral("10 ödeme yaklaşıyor"));
    // 13 March is 2 days before `kNow`, so plan 0 is named as 2 days overdue.
    EXPECT_EQ(summary.content.body,
              QStringLiteral("Plan 0 (2 gün gecikti) ve 9 ödeme daha bekliyor."));
    EXPECT_EQ(summary.content.actions, summaryActions());
    EXPECT_EQ(reminders.targetsOf(999001).size(), 10);

    // A start-up summary still open is taken into the one summary, not shown beside it.
    notifier.calls.clear();
    const PaymentItem overdue =
        itemDueOn(QStringLiteral("o"), QStringLiteral("Kira"), {QDate(2025, 3, 1)});
    // Kira is due on 1 March, 14 days before `kNow`, so the start-up pass shows a summary under
    // 999001 that counts one entry.
    QCoro::waitFor(reminders.rescheduleAll({overdue}));
    const QList<ScheduledNotification> merged =
        reminders.foldRound(roundOf(reminders, 4, QDate(2025, 3, 20)));
    // Four reminders fold into three plus a summary. The summary takes in the one already open,
    // giving 4 + 1 = 5, and names Kira as the most overdue.
    ASSERT_EQ(merged.size(), 4);
    EXPECT_EQ(merged[3].content.title, QStringLiteral("5 ödeme yaklaşıyor"));
    EXPECT_EQ(merged[3].content.body,
              QStringLiteral("Kira (14 gün gecikti) ve 4 ödeme daha bekliyor."));
}

TEST_F(ReminderNotificationsTest, StartUpPassOverManyPlansLetsTheEventLoopRun) {
    QList<PaymentItem> items;
    for (int i = 0; i < 200; ++i)
        items.append(makeItem(QString::number(i), 1, QDate(2025, 4, 1), {0}));
    qsizetype callsWhenLoopRan = -1;
    // A zero-delay timer runs only when the event loop gets control. A count strictly between 0
    // and 200 therefore shows that the pass yielded part-way through its 200 schedule calls.
    QTimer::singleShot(0, [&] { callsWhenLoopRan = notifier.calls.size(); });
    QCoro::waitFor(reminders.rescheduleAll(items));
    EXPECT_EQ(notifier.calls.size(), 200);
    EXPECT_GT(callsWhenLoopRan, 0);
    EXPECT_LT(callsWhenLoopRan, 200);
}

} // namespace
