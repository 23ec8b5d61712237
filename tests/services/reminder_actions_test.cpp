/*
 * Drives the actions offered on payment reminders through the window's full set of services, with
 * a recording notifier in place of the platform's. Each test adds items through the repository and
 * waits for the scheduling that follows. It then imitates a click with an action and payload and
 * checks the store, the snooze store and the recorded notifier calls. start() rebuilds the
 * services over the same folder, so calling it again after moving the clock plays a restart, and
 * reschedule() replays the start-up pass. The last test checks how a reminder's moment on a given
 * day is chosen.
 */
#include "services/reminder_actions.h"

#include "core/utils/settings_store.h"
#include "data/database/reminder_snooze_store.h"
#include "data/database/sqlite_helper.h"
#include "data/repositories/payment_repository.h"
#include "services/app_services.h"
#include "services/backup_service.h"
#include "services/notification_service.h"
#include "services/reminder_notifications.h"
#include "support/clock_fixture.h"
#include "support/record_builders.h"
#include "support/recording_notifier.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using Kind = RecordingNotifier::Kind;
using namespace reminder_texts;

namespace {

const DateTime kNow = DateTime::local(2025, 3, 15, 10, 0, 0);

// Pumps the event loop in slices of at most 10 ms until the condition holds or the timeout passes;
// the condition is checked once more at the end so a change at the last moment still counts.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// The window's services over one data folder that outlives them: start() again is a restart.
class ReminderActionsTest : public ::testing::Test {
protected:
    ReminderActionsTest() { start(); }

    void start() {
        // The old services are destroyed first, so their database is closed before a new set opens
        // it.
        services.reset();
        AppServicesSetup setup;
        setup.databasePath = dir.filePath(QStringLiteral("kavrel.db"));
        setup.settings = std::make_unique<MemorySettingsStore>();
        setup.platform = Platform::unavailable();
        auto recording = std::make_unique<RecordingNotifier>();
        // The services own the notifier; this pointer is refreshed on every start and is valid
        // only until the next one.
        notifier = recording.get();
        setup.platform.notifier = std::move(recording);
        services = std::make_unique<AppServices>(std::move(setup));
        // Fills the repository's model from the store before any test uses it.
        services->repository().reloadAfterSync();
    }

    // Runs the start-up pass and waits for its calls.
    void reschedule() {
        // waitFor blocks on the coroutine while running the event loop, so the notifier's calls
        // are recorded by the time it returns.
        QCoro::waitFor(services->reminders().rescheduleAll(services->repository().items()));
    }

    std::optional<Installment> stored(const QString& installmentId) {
        // Reads the store directly rather than the window's model, so a test sees what was
        // actually written.
        for (const PaymentItem& item : services->store().getAllPaymentItems(true)) {
            for (const Installment& installment : item.installments) {
                if (installment.id == installmentId)
                    return installment;
            }
        }
        return std::nullopt;
    }

    std::optional<DateTime> snoozedUntil(const QString& installmentId) {
        return services->snoozes().until(installmentId);
    }

    // Declared first so it is destroyed last: the services go before the folder they use, while
    // the clock is still set.
    ScopedClock clock{kNow};
    QTemporaryDir dir;
    RecordingNotifier* notifier = nullptr;
    std::unique_ptr<AppServices> services;
};

TEST_F(ReminderActionsTest, PaidFromTheNotificationMarksThatInstalmentAloneAndEndsItsReminders) {
    const PaymentItem rent = makeItem(QStringLiteral("rent"), 2, QDate(2025, 3, 18), {3, 0});
    const PaymentItem tax = makeItem(QStringLiteral("tax"), 1, QDate(2025, 3, 18), {3});
    services->repository().addPaymentItem(rent);
    services->repository().addPaymentItem(tax);
    // Due on the 18th with a reminder 3 days before, so on the 15th this reminder is scheduled for
    // today.
    const int shownToday = reminderNumber(rent.reminders[0]); // 3 days before the first
    ASSERT_TRUE(waitUntil([&] { return notifier->wasScheduled(shownToday); }));
    EXPECT_EQ(notifier->scheduled(shownToday).content.actions, reminderActions());

    // The reminder belongs to the first instalment, so only rent-i1 is paid, not the second
    // instalment or the other item.
    notifier->activate(shownToday, reminder_actions::kPay, rent.id);

    const std::optional<Installment> paid = stored(QStringLiteral("rent-i1"));
    ASSERT_TRUE(paid && paid->isPaid);
    EXPECT_FALSE(stored(QStringLiteral("rent-i2"))->isPaid);
    EXPECT_FALSE(stored(QStringLiteral("tax-i1"))->isPaid);
    // The window's model has it at once (the dashboard redraws from it).
    EXPECT_TRUE(services->repository().findItem(rent.id)->installments[0].isPaid);
    // Both reminders of the paid instalment go, the due-day one too.
    EXPECT_TRUE(waitUntil([&] {
        return notifier->wasCancelled(shownToday) &&
               notifier->wasCancelled(reminderNumber(rent.reminders[1]));
    }));

    // A second click on an old notification pays nothing again.
    notifier->activate(shownToday, reminder_actions::kPay, rent.id);
    // The paid date is unchanged, so the repeated click wrote nothing.
    EXPECT_EQ(stored(QStringLiteral("rent-i1"))->paidDate, paid->paidDate);
}

TEST_F(ReminderActionsTest, PutOffComesBackNextDayAfterARestartAndNeverAfterPayment) {
    PaymentItem rent = makeItem(QStringLiteral("rent"), 2, QDate(2025, 3, 18), {3});
    rent.title = QStringLiteral("Kira");
    services->repository().addPaymentItem(rent);
    const int reminder = reminderNumber(rent.reminders[0]);
    const int putOff = snoozeNumber(QStringLiteral("rent-i1"));
    ASSERT_TRUE(waitUntil([&] { return notifier->wasScheduled(reminder); }));

    const QByteArray document = services->backup().exportDocumentJson();
    const qint64 journal = services->store().journalMark();
    notifier->activate(reminder, reminder_actions::kSnooze, rent.id);
    // Put off on the 15th at 10:00, the reminder returns the next day at half past nine.
    const DateTime tomorrow = DateTime::local(2025, 3, 16, 9, 30);
    EXPECT_EQ(snoozedUntil(QStringLiteral("rent-i1")), tomorrow);
    // The snooze stays on this device: the data the phone edition reads (backup document,
    // cloud upload) and the change journal are as they were.
    EXPECT_EQ(services->backup().exportDocumentJson(), document);
    EXPECT_EQ(services->store().journalMark(), journal);
    ASSERT_TRUE(waitUntil([&] { return notifier->wasScheduled(putOff); }));
    const auto scheduled = notifier->scheduled(putOff);
    EXPECT_EQ(scheduled.at, tomorrow);
    // The put-off reminder has the text of the original, counted from the 16th: two days before
    // the due date.
    EXPECT_EQ(scheduled.content,
              (NotificationContent{QStringLiteral("Ödeme Hatırlatması: Kira"),
                                   QStringLiteral("Taksit 1/2 (100.00 TRY) - 2 gün kaldı"), rent.id,
                                   false, reminderActions()}));

    // The program is closed and started again the next morning: the put-off reminder is there.
    clock.set(DateTime::local(2025, 3, 16, 8, 0));
    // A restart with the snooze stored: the start-up pass must schedule it again from the snooze
    // store.
    start();
    reschedule();
    EXPECT_EQ(notifier->scheduled(putOff).at, tomorrow);
    // It comes once: delivered, it is done.
    clock.set(tomorrow);
    // Delivered at its moment, the reminder is shown and its snooze is cleared.
    EXPECT_EQ(notifier->deliverRound({{putOff, scheduled.content, tomorrow}}), 1);
    EXPECT_EQ(notifier->callsOf(Kind::show).last().number, putOff);
    EXPECT_FALSE(snoozedUntil(QStringLiteral("rent-i1")));

    // Put off again from that notification, then paid: it never comes again.
    notifier->activate(putOff, reminder_actions::kSnooze, rent.id);
    // Put off from the 16th, it moves to the 17th at 09:30.
    EXPECT_EQ(snoozedUntil(QStringLiteral("rent-i1")), DateTime::local(2025, 3, 17, 9, 30));
    notifier->activate(putOff, reminder_actions::kPay, rent.id);
    // Paying clears the snooze as well as cancelling its notification.
    EXPECT_TRUE(stored(QStringLiteral("rent-i1"))->isPaid);
    EXPECT_FALSE(snoozedUntil(QStringLiteral("rent-i1")));
    EXPECT_TRUE(waitUntil([&] { return notifier->wasCancelled(putOff); }));

    clock.set(DateTime::local(2025, 3, 17, 8, 0));
    start();
    reschedule();
    // After this restart, nothing is scheduled under the paid instalment's put-off number.
    EXPECT_FALSE(notifier->wasScheduled(putOff));
}

TEST_F(ReminderActionsTest, PutOffIsCheckedWhenItComesDue) {
    // Paid or cancelled by another process, or by a path that does not reschedule: the put-off
    // reminder already in the timetable stays quiet.
    services->repository().addPaymentItem(makeItem(QStringLiteral("a"), 2, QDate(2025, 3, 18)));
    services->reminderActions().snooze(QStringLiteral("a-i1"));
    services->reminderActions().snooze(QStringLiteral("a-i2"));
    const int first = snoozeNumber(QStringLiteral("a-i1"));
    const int second = snoozeNumber(QStringLiteral("a-i2"));
    ASSERT_TRUE(waitUntil([&] { return notifier->wasScheduled(second); }));
    // Cancelled directly in the store with no rescheduling, so only the check at delivery time can
    // keep it quiet.
    services->store().cancelInstallment(QStringLiteral("a-i1"));

    const DateTime due = DateTime::local(2025, 3, 16, 9, 30);
    clock.set(due);
    // Both are delivered in one round; only the second, still open, is shown.
    EXPECT_EQ(notifier->deliverRound({{first, {}, due}, {second, {}, due}}), 1);
    EXPECT_EQ(notifier->callsOf(Kind::show).last().number, second);
}

TEST_F(ReminderActionsTest, SummaryPutsOffEveryInstalmentItCountsAndAClickOpensThePlan) {
    // Due yesterday, tomorrow and the day after, so the summary counts all three.
    services->repository().addPaymentItem(makeItem(QStringLiteral("a"), 1, QDate(2025, 3, 14)));
    services->repository().addPaymentItem(makeItem(QStringLiteral("b"), 1, QDate(2025, 3, 16)));
    services->repository().addPaymentItem(makeItem(QStringLiteral("c"), 1, QDate(2025, 3, 17)));
    reschedule();
    ASSERT_EQ(services->reminders().targetsOf(NotificationService::kSummaryNumber).size(), 3);
    // Paid after the summary was built, so snoozing all must check each instalment again.
    services->repository().toggleInstallmentPaid(QStringLiteral("c-i1"), true);

    notifier->activate(NotificationService::kSummaryNumber, reminder_actions::kSnoozeAll);
    const DateTime tomorrow = DateTime::local(2025, 3, 16, 9, 30);
    EXPECT_EQ(snoozedUntil(QStringLiteral("a-i1")), tomorrow);
    EXPECT_EQ(snoozedUntil(QStringLiteral("b-i1")), tomorrow);
    EXPECT_FALSE(snoozedUntil(QStringLiteral("c-i1"))); // paid meanwhile

    QStringList opened;
    // Clicks are recorded instead of opening a window.
    services->reminderActions().setPlanOpener([&](const QString& id) { opened.append(id); });
    notifier->activate(reminderNumber(services->store().remindersOf(QStringLiteral("b"))[1]),
                       NotificationAction::kDefault, QStringLiteral("b"));
    // The summary has no single plan, so the opener gets an empty id.
    notifier->activate(NotificationService::kSummaryNumber, NotificationAction::kDefault);
    // The own alert of an instalment carries the instalment as its payload; a click still
    // opens its plan, and it has the buttons too.
    services->repository().updateInstallmentCustomAlert(
        QStringLiteral("b-i1"), DateTime::local(2025, 3, 15, 18, 0), std::nullopt, true, false);
    const int voice = voiceAlertNumber(QStringLiteral("b-i1"));
    ASSERT_TRUE(waitUntil([&] { return notifier->wasScheduled(voice); }));
    EXPECT_EQ(notifier->scheduled(voice).content.actions, reminderActions());
    // The payload here is an instalment id; the plan opened is that of its item.
    notifier->activate(voice, NotificationAction::kDefault, QStringLiteral("b-i1"));
    EXPECT_EQ(opened, (QStringList{QStringLiteral("b"), QString(), QStringLiteral("b")}));
}

TEST(ReminderMoment, OwnAlertTimeElseHalfPastNine) {
    const QDate day(2025, 3, 16);
    Installment installment;
    // With no own alert time, the moment is half past nine on the given day.
    EXPECT_EQ(ReminderActions::reminderMomentOn(installment, day),
              DateTime::local(2025, 3, 16, 9, 30));
    installment.customAlertDate = DateTime::local(2025, 3, 2, 14, 15);
    // Only the time of day of the own alert is used; its date is ignored.
    EXPECT_EQ(ReminderActions::reminderMomentOn(installment, day),
              DateTime::local(2025, 3, 16, 14, 15));
    installment.customAlertDate = DateTime::local(2025, 3, 2); // a date without a time
    EXPECT_EQ(ReminderActions::reminderMomentOn(installment, day),
              DateTime::local(2025, 3, 16, 9, 30));
}

} // namespace
