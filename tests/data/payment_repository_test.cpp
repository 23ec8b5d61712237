/*
 * Tests the payment repository. It holds the loaded plans and categories, writes through the
 * SQLite helper, and after each change calls three hooks: the reminder scheduler, the sync and the
 * deletion recorder, which recording fakes stand for here. Each test gets a temporary database, a
 * clock fixed on 15 March 2025 at 10:00, and a repository built on both; its lists stay empty
 * until initialize, a sync reload or a write fills them. The tests follow each operation through
 * the store, the hooks and the changed and itemChanged signals. They also cover auto-renewal
 * against a per-pass record budget, reloads after another connection's writes, and filtering and
 * sorting of the list.
 */
#include "core/utils/diagnostic_log.h"
#include "core/utils/stable_hash.h"
#include "data/repositories/payment_repository.h"
#include "data/repositories/record_budget.h"
#include "data/repositories/repository_hooks.h"
#include "services/payment_reports.h"
#include "support/clock_fixture.h"
#include "support/record_builders.h"
#include "support/temp_database.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Keeps every scheduler call instead of acting on it, so tests can assert what was scheduled,
// cancelled or rescheduled and in what order.
struct RecordingReminders : ReminderScheduler {
    QList<PaymentItem> scheduled;
    QList<int> cancelled;
    QStringList cancelledItems;
    // One entry per full reschedule, each holding the whole item list passed in.
    QList<QList<PaymentItem>> rescheduledAll;
    QList<std::tuple<QString, DateTime, bool>> voiceAlerts;

    void scheduleNotificationsForItem(const PaymentItem& item) override { scheduled.append(item); }
    void cancelNotifications(const QList<int>& numbers) override { cancelled.append(numbers); }
    void cancelItemNotifications(const QString& itemId) override { cancelledItems.append(itemId); }
    void rescheduleAllAndCheckDueNotifications(const QList<PaymentItem>& items) override {
        rescheduledAll.append(items);
    }
    void updateVoiceAlert(const QString& id, const DateTime& at, bool enabled) override {
        voiceAlerts.append({id, at, enabled});
    }
};

// Counts sync calls and keeps the callbacks the repository installs, so a test can fire them by
// hand as a finished sync or a merge would.
struct RecordingSync : SyncHooks {
    int mutations = 0;
    int syncsStarted = 0;
    int listenerSets = 0;
    // Emptied again when the repository is destroyed, as ListenersAreRemovedWithTheRepository
    // checks.
    std::function<void()> successListener;
    std::function<void()> onDataChanged;

    void notifyLocalMutation() override { ++mutations; }
    void setSuccessListener(std::function<void()> listener) override {
        ++listenerSets;
        successListener = std::move(listener);
    }
    void setOnDataChanged(std::function<void()> callback) override {
        onDataChanged = std::move(callback);
    }
    void startSync() override { ++syncsStarted; }
};

struct RecordingDeletions : DeletionRecorder {
    const PaymentRepository* repository = nullptr;
    QStringList ids;
    qsizetype loadedItemsAtCall = -1;
    void recordDeletedPaymentId(const QString& id) override {
        ids.append(id);
        // Reads the repository's list during the callback; a count of 1 after deleting the only
        // plan shows the id was recorded before the reload dropped it.
        loadedItemsAtCall = repository->items().size();
    }
};

// Runs the event loop until `done` holds or the time is up.
template <typename Done> bool waitUntil(Done done, int timeoutMs) {
    // processEvents runs queued signals and timers for at most 50 ms per round. done is checked
    // once more after the deadline, so a success at the last moment still counts.
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

// Notification numbers are the stable hash of each reminder id, the same numbers the repository
// passes to cancelNotifications.
QList<int> numbersOf(const QList<Reminder>& reminders) {
    QList<int> numbers;
    for (const Reminder& r : reminders)
        numbers.append(stableHash(r.id));
    return numbers;
}

// A repository always has its three hooks: one left out does not compile.
static_assert(!std::is_constructible_v<PaymentRepository, SqliteHelper&>);
// Every hook is taken by reference, so neither leaving hooks out nor passing null pointers builds
// a repository.
static_assert(
    !std::is_constructible_v<PaymentRepository, SqliteHelper&, ReminderScheduler&, SyncHooks&>);
static_assert(!std::is_constructible_v<PaymentRepository, SqliteHelper&, std::nullptr_t,
                                       std::nullptr_t, std::nullptr_t>);

class PaymentRepositoryTest : public ::testing::Test {
protected:
    // The deletion fake reads the repository during its callback, so it gets the pointer before
    // any test body runs.
    PaymentRepositoryTest() { deletions.repository = &repository; }

    // Loads items and categories the way a finished sync does.
    void load() { repository.reloadAfterSync(); }
    void store(const PaymentItem& item) { db->insertPaymentItem(item); }

    ScopedClock clock{DateTime::local(2025, 3, 15, 10)};
    TempDatabase db;
    RecordingReminders reminders;
    RecordingSync sync;
    RecordingDeletions deletions;
    // Declared last, so it is built after, and destroyed before, the database and the three fakes
    // it refers to.
    PaymentRepository repository{db.helper(), reminders, sync, deletions};
};

TEST_F(PaymentRepositoryTest, InitializeLoadsStartsSyncAndReplacesItsListener) {
    store(makeItem(QStringLiteral("a"), 2, {2025, 4, 1}));
    QList<bool> loadingSeen;
    QObject::connect(&repository, &PaymentRepository::changed,
                     [&] { loadingSeen.append(repository.isLoading()); });

    repository.initialize();
    // Three notices: one on entering loading, one when the fetch lands while loading is still on,
    // and one when loading ends.
    EXPECT_EQ(loadingSeen, (QList<bool>{true, true, false})); // the fetch notifies while loading
    // The test stores no category, yet four are loaded.
    EXPECT_EQ(repository.categories().size(), 4);
    EXPECT_EQ(repository.items().size(), 1);
    EXPECT_TRUE(repository.loadError().isEmpty());
    EXPECT_EQ(sync.syncsStarted, 1);

    repository.initialize();
    EXPECT_EQ(sync.syncsStarted, 2);
    EXPECT_EQ(sync.listenerSets, 2); // the second replaces the first: one listener

    // A successful sync or a merge reloads from the store.
    store(makeItem(QStringLiteral("b"), 1, {2025, 4, 1}));
    // Firing the stored callbacks by hand, each reload picks up the plan stored behind the
    // repository's back.
    sync.successListener();
    EXPECT_EQ(repository.items().size(), 2);
    store(makeItem(QStringLiteral("c"), 1, {2025, 4, 1}));
    sync.onDataChanged();
    EXPECT_EQ(repository.items().size(), 3);
}

TEST_F(PaymentRepositoryTest, ListenersAreRemovedWithTheRepository) {
    RecordingSync ownSync;
    {
        NullReminderScheduler noReminders;
        NullDeletionRecorder noDeletions;
        // The null scheduler and recorder fill the reference parameters while this test watches
        // only the sync hooks.
        PaymentRepository shortLived(db.helper(), noReminders, ownSync, noDeletions);
        shortLived.initialize();
        ASSERT_TRUE(ownSync.successListener);
    }
    // Destruction empties both callbacks, so a later sync event no longer reaches the destroyed
    // repository.
    EXPECT_FALSE(ownSync.successListener);
    EXPECT_FALSE(ownSync.onDataChanged);
}

TEST_F(PaymentRepositoryTest, FailedInitializeStopsLoadingAndExposesTheError) {
    QTemporaryDir dir;
    // A directory opened as a database makes every store call throw.
    SqliteHelper broken(dir.path()); // a folder, not a database file
    NullReminderScheduler noReminders;
    NullDeletionRecorder noDeletions;
    PaymentRepository failing(broken, noReminders, sync, noDeletions);
    // The exception reaches the caller, yet loading is switched off, the error is kept, and no
    // sync is started.
    EXPECT_ANY_THROW(failing.initialize());
    EXPECT_FALSE(failing.isLoading());
    EXPECT_FALSE(failing.loadError().isEmpty());
    EXPECT_EQ(sync.syncsStarted, 0);
}

TEST_F(PaymentRepositoryTest, BackgroundUpkeepRunsTwoSecondsAfterInitialize) {
    PaymentItem plan = makeItem(QStringLiteral("sub"), 2, {2025, 1, 5});
    // A monthly auto-renewing plan whose two instalments, 5 January and 5 February, are both paid,
    // so the upkeep finds it due for renewal.
    plan.period = PaymentPeriod::monthly;
    plan.isAutoRenew = true;
    plan.dueDayOfMonth = 5;
    plan.installments[0].isPaid = true;
    plan.installments[1].isPaid = true;
    store(plan);
    repository.initialize();
    EXPECT_TRUE(reminders.rescheduledAll.isEmpty());

    // Started once initialize has returned. A reschedule seen before 1.5 s have passed would mean
    // the upkeep did not wait its two seconds.
    QDeadlineTimer early(1500);
    ASSERT_TRUE(waitUntil([&] { return !reminders.rescheduledAll.isEmpty(); }, 5000));
    EXPECT_TRUE(early.hasExpired()) << "ran before its delay";
    ASSERT_EQ(reminders.rescheduledAll.size(), 1);
    const PaymentItem renewed = repository.items().first();
    // The renewed run starts the month after the last finished instalment, 5 March, and is unpaid.
    EXPECT_EQ(renewed.installments.first().dueDate, DateTime::local(2025, 3, 5));
    EXPECT_FALSE(renewed.installments.first().isPaid);
    EXPECT_EQ(reminders.rescheduledAll.first().first().installments.first().dueDate,
              DateTime::local(2025, 3, 5));
    EXPECT_GE(sync.mutations, 1);
}

TEST_F(PaymentRepositoryTest, AddSchedulesReloadsAndTellsTheSync) {
    const PaymentItem item = makeItem(QStringLiteral("a"), 3, {2025, 4, 1});
    int notified = 0;
    QObject::connect(&repository, &PaymentRepository::changed, [&] { ++notified; });
    // One add gives one schedule call for the new item, one changed signal and one local mutation
    // for the sync.
    repository.addPaymentItem(item);
    ASSERT_EQ(reminders.scheduled.size(), 1);
    EXPECT_EQ(reminders.scheduled[0].id, QStringLiteral("a"));
    EXPECT_EQ(repository.items().size(), 1);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(sync.mutations, 1);
}

TEST_F(PaymentRepositoryTest, EditKeepsPaidStateUnstopsAndRegeneratesReminders) {
    PaymentItem item = makeItem(QStringLiteral("a"), 6, {2025, 1, 10});
    store(item);
    load();
    repository.toggleInstallmentPaid(QStringLiteral("a-i1"), true);
    repository.toggleInstallmentPaid(QStringLiteral("a-i2"), true);
    // Paying two instalments and stopping from the fourth gives paid and stopped state that the
    // edit below must handle.
    repository.stopInstallmentsFromNumber(QStringLiteral("a"), 4);
    const PaymentItem before = *repository.findItem(QStringLiteral("a"));
    const QList<Reminder> remindersBefore = db->remindersOf(QStringLiteral("a"));
    ASSERT_TRUE(before.isStopped);
    reminders.scheduled.clear();
    // Moving the clock makes the new updatedAt stamps differ from the earlier ones.
    clock.advanceSecs(60);

    PaymentItem edited = before;
    edited.totalAmount = 1200;
    // Generated with the old instalments passed in, so all six keep their ids and paid state; 1200
    // over six gives 200 each.
    edited.installments =
        generateInstallments(edited.id, PaymentPeriod::customInstallments, 6, {}, 10, 1200.0,
                             DateTime::local(2025, 1, 10), std::nullopt, before.installments);
    // With the reminders cleared, the repository must build them again from the instalments.
    edited.reminders.clear();
    repository.updatePaymentItem(edited);

    const PaymentItem saved = *repository.findItem(QStringLiteral("a"));
    // Saving an edit lifts the stop, clearing both the flag and the stop date.
    EXPECT_FALSE(saved.isStopped);
    EXPECT_FALSE(saved.stoppedDate);
    EXPECT_EQ(saved.updatedAt, Clock::nowUtc());
    ASSERT_EQ(saved.installments.size(), 6);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(saved.installments[k].isPaid, k < 2) << k;
        EXPECT_EQ(saved.installments[k].amount, 200.0);
        EXPECT_FALSE(saved.installments[k].isCancelled);
        EXPECT_EQ(saved.installments[k].updatedAt, Clock::nowUtc());
    }
    EXPECT_EQ(saved.installments[0].paidDate, before.installments[0].paidDate);
    EXPECT_EQ(saved.installments[0].id, QStringLiteral("a-i1"));
    const QList<Reminder> stored = db->remindersOf(QStringLiteral("a"));
    EXPECT_EQ(stored.size(), 12); // 6 instalments x thresholds 7, 0
    // The rebuilt reminders have new ids, so the old notification numbers no longer match them.
    EXPECT_NE(stored[0].id, remindersBefore[0].id);
    ASSERT_EQ(reminders.scheduled.size(), 1);
    EXPECT_EQ(reminders.scheduled[0].reminders, stored);
}

TEST_F(PaymentRepositoryTest, EditOfAnItemNotLoadedSavesItAsGiven) {
    PaymentItem item = makeItem(QStringLiteral("a"), 2, {2025, 4, 1});
    item.isStopped = true;
    store(item);
    clock.advanceSecs(30);
    item.title = QStringLiteral("Yeni ad");
    // Nothing is loaded, so there is no earlier state to merge: the stopped flag and the given
    // reminders are stored as they are, and only the instalment stamps are renewed.
    repository.updatePaymentItem(item); // nothing loaded yet
    const PaymentItem saved = *repository.findItem(QStringLiteral("a"));
    EXPECT_EQ(saved.title, QStringLiteral("Yeni ad"));
    EXPECT_TRUE(saved.isStopped);
    EXPECT_EQ(db->remindersOf(QStringLiteral("a")).first().id, item.reminders.first().id);
    EXPECT_EQ(saved.installments.first().updatedAt, Clock::nowUtc());
}

TEST_F(PaymentRepositoryTest, ArchivingAnItemDropsItFromTheList) {
    store(makeItem(QStringLiteral("a"), 1, {2025, 4, 1}));
    load();
    // Passing true as the fourth argument of copyWith archives the plan. The list then leaves it
    // out, while the store, read with getAllPaymentItems(true), still has it.
    repository.updatePaymentItem(
        repository.items().first().copyWith(Clock::nowUtc(), {}, {}, true));
    EXPECT_TRUE(repository.items().isEmpty());
    EXPECT_EQ(db->getAllPaymentItems(true).size(), 1);
}

TEST_F(PaymentRepositoryTest, DeleteCancelsRemindersAndRecordsTheIdBeforeReloading) {
    const PaymentItem item = makeItem(QStringLiteral("a"), 2, {2025, 4, 1});
    store(item);
    load();
    repository.deletePaymentItem(QStringLiteral("a"));
    EXPECT_EQ(reminders.cancelled, numbersOf(item.reminders));
    EXPECT_EQ(deletions.ids, QStringList{QStringLiteral("a")});
    // A count of 1 shows the id was recorded while the plan was still loaded, before the reload
    // removed it.
    EXPECT_EQ(deletions.loadedItemsAtCall, 1);
    EXPECT_TRUE(repository.items().isEmpty());
    EXPECT_EQ(sync.mutations, 1);
}

TEST_F(PaymentRepositoryTest, PayingCancelsRemindersUnpayingSchedulesThemAgain) {
    store(makeItem(QStringLiteral("a"), 2, {2025, 4, 1}));
    load();
    // Paying cancels only that instalment's reminders, and the item goes to the scheduler once
    // with the instalment marked paid.
    repository.toggleInstallmentPaid(QStringLiteral("a-i1"), true);
    ASSERT_EQ(reminders.scheduled.size(), 1);
    const PaymentItem paid = reminders.scheduled.last();
    EXPECT_TRUE(paid.installments[0].isPaid);
    for (const Reminder& r : db->remindersOf(QStringLiteral("a")))
        EXPECT_EQ(r.isCancelled, r.installmentId == u"a-i1");

    repository.toggleInstallmentPaid(QStringLiteral("a-i1"), false);
    for (const Reminder& r : db->remindersOf(QStringLiteral("a")))
        EXPECT_FALSE(r.isCancelled);
    EXPECT_EQ(sync.mutations, 2);
}

TEST_F(PaymentRepositoryTest, PayingTheLastOpenInstalmentRenewsASubscription) {
    // Two monthly instalments from 1 February, the first already paid. Paying the second, the last
    // open one, renews the plan into an unpaid run starting 1 April.
    PaymentItem plan = makeItem(QStringLiteral("sub"), 2, {2025, 2, 1});
    plan.period = PaymentPeriod::monthly;
    plan.isAutoRenew = true;
    plan.installments[0].isPaid = true;
    store(plan);
    load();
    repository.toggleInstallmentPaid(QStringLiteral("sub-i2"), true);
    const PaymentItem renewed = repository.items().first();
    EXPECT_EQ(renewed.installments.first().dueDate, DateTime::local(2025, 4, 1));
    EXPECT_EQ(renewed.paidInstallmentCount(), 0);
}

TEST_F(PaymentRepositoryTest, RenewalKeepsTheFinishedPeriodInListsTotalsAndReports) {
    // A yearly subscription paid for 2024 renews in 2025; 2024 must stay paid on record.
    PaymentItem plan = makeItem(QStringLiteral("sub"), 2, {2024, 6, 1});
    plan.period = PaymentPeriod::monthly;
    plan.isAutoRenew = true;
    plan.dueDayOfMonth = 1;
    for (Installment& installment : plan.installments) {
        installment.isPaid = true;
        // Paid on 2 June 2024, so both payments belong to 2024 and must still count there after
        // the renewal.
        installment.paidDate = DateTime::local(2024, 6, 2).toUtc();
    }
    // A second auto-renewing plan with its only instalment paid, so two plans renew in the same
    // pass.
    PaymentItem other = makeItem(QStringLiteral("other"), 1, {2024, 5, 1});
    other.isAutoRenew = true;
    other.installments[0].isPaid = true;
    store(plan);
    store(other);
    load();
    const double paidBefore = repository.getPaidTotalInTRY(2024);
    const auto rowsBefore =
        payment_reports::buildRows(repository.categories(), db->getAllPaymentItems(true), 2024);

    QSignalSpy changes(&repository, &PaymentRepository::changed);
    const int mutationsBefore = sync.mutations;
    // Both plans renew, and all their writes come before one reload: one changed signal and one
    // mutation.
    EXPECT_EQ(repository.checkAndRenewAutoSubscriptions(), 2);
    EXPECT_EQ(changes.count(), 1) << "one reload for all renewals";
    EXPECT_EQ(sync.mutations, mutationsBefore + 1);

    const std::optional<PaymentItem> renewed = repository.findItem(QStringLiteral("sub"));
    ASSERT_TRUE(renewed);
    EXPECT_EQ(renewed->paidInstallmentCount(), 0);
    EXPECT_EQ(renewed->installments.first().dueDate, DateTime::local(2024, 8, 1));
    ASSERT_EQ(repository.items().size(), 4);
    // The finished period is found by its title, which carries the period's year in parentheses.
    const auto found =
        std::find_if(repository.items().begin(), repository.items().end(),
                     [](const PaymentItem& item) { return item.title == u"Plan sub (2024)"; });
    ASSERT_NE(found, repository.items().end());
    const PaymentItem& finished = *found;
    EXPECT_FALSE(finished.isAutoRenew);
    EXPECT_EQ(finished.paidInstallmentCount(), 2);
    EXPECT_EQ(finished.installments.first().paidDate, DateTime::local(2024, 6, 2).toUtc());

    // The paid 2024 total is unchanged because the finished copy keeps the paid instalments and
    // their paid dates.
    EXPECT_DOUBLE_EQ(repository.getPaidTotalInTRY(2024), paidBefore);
    const auto rowsAfter =
        payment_reports::buildRows(repository.categories(), db->getAllPaymentItems(true), 2024);
    // Both plans: the finished period's rows, and the new schedule's, which still falls in 2024.
    ASSERT_EQ(rowsBefore.size(), 3);
    // Three rows before the renewal; afterwards the finished periods repeat those three and the
    // renewed schedules add three more.
    EXPECT_EQ(rowsAfter.size(), 6);

    // Nothing renews twice: the finished period does not auto-renew.
    EXPECT_EQ(repository.checkAndRenewAutoSubscriptions(), 0);
}

TEST_F(PaymentRepositoryTest, RenewalOfAPlanPastTheInstalmentLimitIsSkippedQuickly) {
    PaymentItem hostile = makeItem(QStringLiteral("hostile"), 1, {2025, 1, 1});
    hostile.period = PaymentPeriod::monthly;
    hostile.isAutoRenew = true;
    // Far past the instalment limit: renewing would mean building two billion instalments, so the
    // pass skips this plan and goes on to the next.
    hostile.installmentCount = 2'000'000'000;
    hostile.installments[0].isPaid = true;
    PaymentItem fine = makeItem(QStringLiteral("fine"), 1, {2025, 1, 1});
    fine.isAutoRenew = true;
    fine.installments[0].isPaid = true;
    store(hostile);
    store(fine);
    load();
    // Only the plan within the limits renews; the skipped one keeps its single instalment.
    EXPECT_EQ(repository.checkAndRenewAutoSubscriptions(), 1);
    EXPECT_EQ(repository.findItem(QStringLiteral("hostile"))->installments.size(), 1);
    EXPECT_EQ(repository.findItem(QStringLiteral("fine"))->paidInstallmentCount(), 0);
}

TEST_F(PaymentRepositoryTest, CancelStopAndResumeKeepNotificationsInStep) {
    const PaymentItem item = makeItem(QStringLiteral("a"), 4, {2025, 4, 1});
    store(item);
    load();

    // With two reminders per instalment, cancelling instalment 2 cancels the item's reminders at
    // indices 2 and 3.
    repository.cancelInstallment(QStringLiteral("a-i2"));
    EXPECT_EQ(reminders.cancelled, numbersOf(item.reminders.mid(2, 2)));
    EXPECT_TRUE(repository.items().first().installments[1].isCancelled);

    reminders.cancelled.clear();
    // Stopping from instalment 3 cancels every reminder from index 4 on, those of instalments 3
    // and 4.
    repository.stopInstallmentsFromNumber(QStringLiteral("a"), 3);
    EXPECT_EQ(reminders.cancelled, numbersOf(item.reminders.mid(4)));
    EXPECT_TRUE(repository.items().first().isStopped);

    // Resuming schedules the whole item again, with the second instalment no longer cancelled.
    repository.resumeInstallment(QStringLiteral("a-i2"));
    ASSERT_EQ(reminders.scheduled.size(), 1);
    EXPECT_FALSE(reminders.scheduled.last().installments[1].isCancelled);

    repository.resumePaymentItem(QStringLiteral("a"));
    EXPECT_EQ(reminders.scheduled.size(), 2);
    EXPECT_FALSE(reminders.scheduled.last().isStopped);
    // Cancel, stop, resume instalment and resume item: four mutations.
    EXPECT_EQ(sync.mutations, 4);
}

TEST_F(PaymentRepositoryTest, CustomAlertSchedulesOrCancelsTheVoiceAlert) {
    store(makeItem(QStringLiteral("a"), 1, {2025, 4, 1}));
    load();
    const DateTime at = DateTime::local(2025, 3, 30, 18);
    // The first bool reaches the voice alert as its enabled flag: true here schedules it, and
    // false in the next call cancels it. The email is stored on the instalment.
    repository.updateInstallmentCustomAlert(QStringLiteral("a-i1"), at, std::nullopt, true, false);
    repository.updateInstallmentCustomAlert(QStringLiteral("a-i1"), at, QStringLiteral("a@b.c"),
                                            false, true);
    ASSERT_EQ(reminders.voiceAlerts.size(), 2);
    EXPECT_EQ(reminders.voiceAlerts[0], std::make_tuple(QStringLiteral("a-i1"), at, true));
    EXPECT_FALSE(std::get<2>(reminders.voiceAlerts[1]));
    EXPECT_EQ(repository.items().first().installments[0].alertEmail, QStringLiteral("a@b.c"));
}

TEST_F(PaymentRepositoryTest, StoreFailureStopsTheOperationBeforeLaterSteps) {
    QTemporaryDir dir;
    SqliteHelper broken(dir.path());
    PaymentRepository failing(broken, reminders, sync, deletions);
    // Each call throws in the store before any hook runs, so nothing is scheduled, recorded or
    // reported to the sync.
    EXPECT_ANY_THROW(failing.addPaymentItem(makeItem(QStringLiteral("a"), 1, {2025, 4, 1})));
    EXPECT_ANY_THROW(failing.deletePaymentItem(QStringLiteral("a")));
    EXPECT_TRUE(reminders.scheduled.isEmpty());
    EXPECT_TRUE(deletions.ids.isEmpty());
    EXPECT_EQ(sync.mutations, 0);
}

TEST_F(PaymentRepositoryTest, CategoryOperationsReloadAndTellTheSync) {
    Category c;
    c.id = QStringLiteral("cat_x");
    c.name = QStringLiteral("Sağlık");
    c.iconKey = QStringLiteral("build");
    c.colorHex = QStringLiteral("00AA00");
    // Each category operation reloads the list: after the add there are five, the four from the
    // store plus the new one.
    repository.addCategory(c);
    EXPECT_EQ(repository.categories().size(), 5);
    c.name = QStringLiteral("Sağlık Giderleri");
    repository.updateCategory(c);
    EXPECT_EQ(repository.categories().last().name, QStringLiteral("Sağlık Giderleri"));
    repository.deleteCategory(QStringLiteral("cat_x"));
    EXPECT_EQ(repository.categories().size(), 4);
    EXPECT_EQ(sync.mutations, 3);
}

// Filter and sort fixture: four plans around 15 March 2025.
class FilteredItemsTest : public PaymentRepositoryTest {
protected:
    void SetUp() override {
        // soon's first instalment is paid; its next open one falls on 20 April.
        PaymentItem soon = makeItem(QStringLiteral("soon"), 2, {2025, 3, 20});
        soon.title = QStringLiteral("Kasko Poliçesi");
        soon.installments[0].isPaid = true; // paid, due 20 Mar
        soon.createdAt = DateTime::utc(QDate(2025, 1, 2));
        PaymentItem far = makeItem(QStringLiteral("far"), 1, {2026, 4, 20});
        far.title = QStringLiteral("Aidat");
        far.subCategory = QStringLiteral("Site Yönetimi");
        far.notes = QStringLiteral("kasko değil");
        // far alone carries cat_daire, so filtering on that id returns only it.
        far.categoryId = QStringLiteral("cat_daire");
        far.createdAt = DateTime::utc(QDate(2025, 1, 3));
        PaymentItem done = makeItem(QStringLiteral("done"), 2, {2025, 1, 1});
        done.title = QStringLiteral("Netflix");
        done.installments[0].isPaid = true;
        done.installments[1].isPaid = true; // last paid due 1 Feb
        done.createdAt = DateTime::utc(QDate(2025, 1, 1));
        PaymentItem stopped = makeItem(QStringLiteral("stopped"), 2, {2025, 3, 1});
        stopped.title = QStringLiteral("MTV");
        stopped.isStopped = true;
        stopped.createdAt = DateTime::utc(QDate(2025, 1, 4));
        for (const PaymentItem& item : {soon, far, done, stopped})
            store(item);
        load();
    }

    // Returns the ids of filteredItems in order, under the current sort, category and search
    // settings.
    QStringList ids() {
        QStringList result;
        for (const PaymentItem& item : repository.filteredItems())
            result.append(item.id);
        return result;
    }
};

TEST_F(FilteredItemsTest, SortOrders) {
    struct Case {
        SortOrder order;
        QStringList expected;
    };
    const QList<Case> cases{
        // stopped: next open 1 Mar (-14); soon: 20 Apr (36); far: 400+ days; done: none.
        {SortOrder::upcoming, {"stopped", "soon", "far", "done"}},
        {SortOrder::recentlyPaid, {"soon", "done", "far", "stopped"}},
        {SortOrder::newest, {"stopped", "far", "soon", "done"}},
        {SortOrder::oldest, {"done", "soon", "far", "stopped"}},
    };
    for (const Case& c : cases) {
        repository.setSortOrder(c.order);
        QStringList got = ids();
        if (c.order == SortOrder::recentlyPaid) // the two without a paid instalment tie
            std::sort(got.begin() + 2, got.end());
        EXPECT_EQ(got, c.expected) << int(c.order);
    }
    // The stopped order puts the stopped plan first; only the first place is checked.
    repository.setSortOrder(SortOrder::stopped);
    EXPECT_EQ(ids().first(), QStringLiteral("stopped"));
}

TEST_F(FilteredItemsTest, CategoryAndSearchFilters) {
    struct Case {
        std::optional<QString> category;
        QString search;
        QStringList expected;
    };
    // Search matches the title and subcategory after Turkish folding, without trimming. POLICE
    // folds with dotless ı and a plain c, so it misses Poliçe.
    const QList<Case> cases{
        {QStringLiteral("cat_daire"), {}, {"far"}},
        {QStringLiteral("no_such_category"), {}, {}},
        {{}, QStringLiteral("site"), {"far"}},   // subcategory only
        {{}, QStringLiteral("kasko"), {"soon"}}, // notes do not count
        {{}, QStringLiteral("poliçe "), {}},     // not trimmed
        {{}, QStringLiteral("kasko p"), {"soon"}},
        // Turkish capitals: "I" is the capital of "ı", "İ" that of "i".
        {{}, QStringLiteral("KASKO POLİÇESİ"), {"soon"}},
        {{}, QStringLiteral("POLICE"), {}},
        {{}, QStringLiteral("sİte yÖnetİmİ"), {"far"}},
        {{}, QStringLiteral("mtv"), {"stopped"}},
    };
    // A fixed oldest-first order lets each expected list be compared directly.
    repository.setSortOrder(SortOrder::oldest);
    for (const Case& c : cases) {
        // Category and search filters apply together, and each case sets both again.
        repository.setSelectedCategory(c.category);
        repository.setSearchQuery(c.search);
        EXPECT_EQ(ids(), c.expected) << c.search.toStdString();
    }
}

} // namespace

TEST_F(PaymentRepositoryTest, ChangesOfAnotherProcessReloadAndKeepRemindersInStep) {
    // Thresholds 3 and 0 give two reminders per instalment.
    const PaymentItem gone = makeItem(QStringLiteral("gone"), 2, {2025, 4, 1}, {3, 0});
    for (const PaymentItem& item :
         {makeItem(QStringLiteral("kept"), 2, {2025, 4, 1}, {3, 0}),
          makeItem(QStringLiteral("paid"), 2, {2025, 4, 1}, {3, 0}), gone})
        store(item);
    load();

    // Another connection to the same file, as kavrelctl or a second window has.
    SqliteHelper other(db.path());
    other.updateInstallmentPaidStatus(QStringLiteral("paid-i1"), true);
    other.deletePaymentItem(QStringLiteral("gone"));
    other.insertPaymentItem(makeItem(QStringLiteral("added"), 1, {2025, 5, 1}));

    int notified = 0;
    QObject::connect(&repository, &PaymentRepository::changed, [&] { ++notified; });
    // Reloads and sends to the scheduler only the plans whose stored data changed: the paid one
    // and the added one.
    repository.reloadAfterExternalChange();

    EXPECT_GE(notified, 1);
    ASSERT_TRUE(repository.findItem(QStringLiteral("paid")));
    EXPECT_TRUE(repository.findItem(QStringLiteral("paid"))->installments[0].isPaid);
    EXPECT_FALSE(repository.findItem(QStringLiteral("gone")));
    QStringList scheduled;
    for (const PaymentItem& item : reminders.scheduled)
        scheduled.append(item.id);
    scheduled.sort();
    // The unchanged plan is left alone; the summary of the start is not shown again.
    EXPECT_EQ(scheduled, (QStringList{QStringLiteral("added"), QStringLiteral("paid")}));
    // The deleted plan's notifications are cancelled by item id through cancelItemNotifications,
    // not by reminder numbers.
    EXPECT_EQ(reminders.cancelledItems, QStringList{QStringLiteral("gone")});
    EXPECT_TRUE(reminders.rescheduledAll.isEmpty());
    // Nothing of this is a local change: no journal entry for the sync, no tombstone.
    EXPECT_EQ(sync.mutations, 0);
    EXPECT_TRUE(deletions.ids.isEmpty());
}

// Every write must emit itemChanged for exactly its own plan and leave the list equal to a fresh
// full load, order included.
TEST_F(PaymentRepositoryTest, SinglePlanWritesTouchOnePlanAndMatchAFullLoad) {
    // Created one minute apart: the loaded order is newest first.
    for (const char* id : {"a", "b", "c"}) {
        store(makeItem(QString::fromLatin1(id), 3, {2025, 4, 1}));
        // A minute between inserts gives distinct creation times, so the newest-first order is
        // fixed.
        clock.advanceSecs(60);
    }
    load();
    QStringList touched;
    QObject::connect(&repository, &PaymentRepository::itemChanged,
                     [&](const QString& id) { touched.append(id); });
    const auto matchesFullLoad = [&] {
        // The store's non-archived plans, loaded with the same reminders option the repository's
        // list holds; list equality compares the order as well.
        const QList<PaymentItem> full =
            db->getAllPaymentItems(false, SqliteHelper::Reminders::left);
        return repository.items() == full;
    };

    struct Step {
        const char* name;
        std::function<void()> write;
        const char* plan;
    };
    PaymentItem archived = makeItem(QStringLiteral("b"), 3, {2025, 4, 1});
    const Step steps[] = {
        {"pay", [&] { repository.toggleInstallmentPaid(QStringLiteral("a-i1"), true); }, "a"},
        {"unpay", [&] { repository.toggleInstallmentPaid(QStringLiteral("a-i1"), false); }, "a"},
        {"cancel", [&] { repository.cancelInstallment(QStringLiteral("c-i2")); }, "c"},
        {"resume", [&] { repository.resumeInstallment(QStringLiteral("c-i2")); }, "c"},
        {"stop", [&] { repository.stopInstallmentsFromNumber(QStringLiteral("b"), 2); }, "b"},
        {"resume item", [&] { repository.resumePaymentItem(QStringLiteral("b")); }, "b"},
        {"alert",
         [&] {
             repository.updateInstallmentCustomAlert(
                 QStringLiteral("a-i2"), DateTime::local(2025, 5, 1, 9), std::nullopt, true, false);
         },
         "a"},
        {"add",
         [&] {
             // Advanced so that d is the newest plan and goes to the head of the list, as checked
             // after the loop.
             clock.advanceSecs(60);
             repository.addPaymentItem(makeItem(QStringLiteral("d"), 1, {2025, 6, 1}));
         },
         "d"},
        {"archive",
         [&] {
             // Archiving emits itemChanged for b even though b then leaves the list.
             repository.updatePaymentItem(
                 repository.findItem(QStringLiteral("b"))
                     ->copyWith(Clock::nowUtc(), std::nullopt, std::nullopt, true));
         },
         "b"},
        {"delete", [&] { repository.deletePaymentItem(QStringLiteral("c")); }, "c"},
    };
    for (const Step& step : steps) {
        touched.clear();
        step.write();
        EXPECT_EQ(touched, QStringList{QString::fromLatin1(step.plan)}) << step.name;
        EXPECT_TRUE(matchesFullLoad()) << step.name;
    }
    // d was created last, so it heads the newest-first list.
    EXPECT_EQ(repository.items().first().id, QStringLiteral("d"));
}

TEST_F(PaymentRepositoryTest, BackgroundLoadShowsWhatInitializeShows) {
    store(makeItem(QStringLiteral("a"), 2, {2025, 4, 1}));
    QList<bool> loadingSeen;
    QObject::connect(&repository, &PaymentRepository::changed,
                     [&] { loadingSeen.append(repository.isLoading()); });

    // Returns at once with loading on. The data arrive through the event loop with the same three
    // notices as initialize.
    repository.initializeInBackground();
    EXPECT_TRUE(repository.isLoading()); // back at once; the data come through the event loop
    ASSERT_TRUE(waitUntil([&] { return !repository.isLoading(); }, 5000));
    EXPECT_EQ(loadingSeen, (QList<bool>{true, true, false}));
    EXPECT_EQ(repository.items().size(), 1);
    EXPECT_EQ(repository.categories().size(), 4);
    EXPECT_EQ(sync.syncsStarted, 1);

    QTemporaryDir dir;
    SqliteHelper broken(dir.path());
    NullReminderScheduler noReminders;
    NullDeletionRecorder noDeletions;
    PaymentRepository failing(broken, noReminders, sync, noDeletions);
    // A failing background load throws nothing to the caller; the error appears in loadError once
    // loading ends.
    failing.initializeInBackground();
    ASSERT_TRUE(waitUntil([&] { return !failing.isLoading(); }, 5000));
    EXPECT_FALSE(failing.loadError().isEmpty());
}

// Plans each within the limits whose renewals together pass what one pass may write: the
// pass renews as many as fit, the next pass the rest.
TEST_F(PaymentRepositoryTest, RenewalPassesStopAtTheirBudget) {
    // Ten plans, each renewing into 24 instalments with 16 reminders per instalment.
    for (int i = 0; i < 10; ++i) {
        PaymentItem plan = makeItem(QStringLiteral("big%1").arg(i), 1, {2024, 1, 1});
        plan.isAutoRenew = true;
        plan.installmentCount = 24;
        plan.reminderThresholds = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        plan.installments[0].isPaid = true;
        plan.reminders.clear();
        store(plan);
    }
    load();
    // Room for nine and a half renewals: the tenth waits for the next pass.
    const qsizetype cost = record_budget::renewalRecordsOf(repository.findItem("big0").value());
    // renewalRecordsOf gives one plan's renewal cost in records; a budget of nine and a half of
    // those admits nine renewals.
    repository.setRenewalPassBudget(cost * 9 + cost / 2);
    QSignalSpy changes(&repository, &PaymentRepository::changed);
    EXPECT_EQ(repository.checkAndRenewAutoSubscriptions(), 9);
    EXPECT_EQ(changes.count(), 1) << "one notice for the pass";
    // Each renewal stores 24 instalments with 16 reminders each (24 × 17 records) plus a
    // one-instalment finished copy. The unrenewed plan keeps its one instalment: 9 × 409 + 1 =
    // 3682.
    EXPECT_EQ(db->recordCount(), 9 * (24 * 17 + 1) + 1);
    // The tenth renews in the next pass, after which nothing is left to renew.
    EXPECT_EQ(repository.checkAndRenewAutoSubscriptions(), 1);
    EXPECT_EQ(repository.checkAndRenewAutoSubscriptions(), 0);
}

// The loaded plans hold no reminders, yet the budget counts the stored ones: a renewal that
// replaces a plan's reminders writes only what it adds.
TEST_F(PaymentRepositoryTest, RenewalBudgetCountsTheRemindersInTheStore) {
    const QList<int> thresholds{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    for (const QString& id : {QStringLiteral("r0"), QStringLiteral("r1")}) {
        // One instalment with 16 reminders, all written to the store.
        PaymentItem plan = makeItem(id, 1, {2024, 1, 1}, thresholds);
        plan.isAutoRenew = true;
        plan.installmentCount = 24;
        plan.installments[0].isPaid = true;
        store(plan); // 1 instalment, 16 reminders
    }
    load();
    // Each renewal leaves 24 instalments with 16 reminders each and a finished period of one
    // instalment: 409 records where 17 were. The second renewal is checked at its full cost.
    const qsizetype written = 24 * 17 + 1 - 17;
    const qsizetype cost = record_budget::renewalRecordsOf(repository.findItem("r1").value());
    // The budget is the first renewal's net writes, 392 records, plus the second's full cost, so
    // both fit only if the first is charged just what it adds.
    repository.setRenewalPassBudget(written + cost);
    EXPECT_EQ(repository.checkAndRenewAutoSubscriptions(), 2);
    // Two plans of 409 records each: 818.
    EXPECT_EQ(db->recordCount(), 2 * (24 * 17 + 1));
}
