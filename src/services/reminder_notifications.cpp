/*
 * Keeps the desktop notifications of payment-plan reminders and instalment snoozes in step with
 * the data by starting schedule and cancel calls on the notification service and awaiting them
 * together. Each notification number it hands out is recorded in m_made with its target and kind,
 * and listed per plan in m_byItem, so that later edits can cancel replaced numbers and button
 * answers can find their instalment. Only reminders within horizon() are scheduled. passedUntil
 * records the last day reached and starts an hourly timer whose checkHorizon emits horizonMoved,
 * and extendHorizon then covers the days after m_horizonLast. The service calls foldRound,
 * installed by the constructor and removed by the destructor, for each round of notifications that
 * comes due together. Passes over all plans yield to the event loop and stop once m_alive has
 * expired.
 */
#include "services/reminder_notifications.h"

#include "core/utils/clock.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "data/database/reminder_snooze_store.h"
#include "data/database/sqlite_helper.h"
#include "services/notification_service.h"

#include <QSet>

#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <utility>

namespace {

// Days counted for the summary: due within this many days, or overdue.
constexpr int kSummaryHorizonDays = 3;
// The start-up pass lets the event loop run after so many plans, so that thousands of plans
// do not freeze the window.
constexpr int kItemsPerTurn = 50;

// One log heading for every failure of the snooze store: reads, removals and the stillDue check.
const QString kSnoozeError = QStringLiteral("Reminder snooze error");

// Linear search that answers a copy; nullopt when the reminder's instalment id is not among the
// item's instalments.
std::optional<Installment> findInstallment(const PaymentItem& item, const QString& id) {
    for (const Installment& installment : item.installments) {
        if (installment.id == id)
            return installment;
    }
    return std::nullopt;
}

// A snooze may come only while all four hold; any one of them failing ends it.
bool isOpen(const PaymentItem& item, const Installment& installment) {
    return !installment.isPaid && !installment.isCancelled && !item.isStopped && !item.isArchived;
}

// Without an instalment, installmentId stays empty and dueDate invalid, so moreUrgent sorts the
// target last and foldRound keys it by its number.
ReminderTarget targetOf(const PaymentItem& item, const std::optional<Installment>& installment) {
    ReminderTarget target{item.id, {}, item.title, {}};
    if (installment) {
        target.installmentId = installment->id;
        target.dueDate = installment->dueDate.localDate();
    }
    return target;
}

// Earliest due first; a target without a date last.
bool moreUrgent(const ReminderTarget& a, const ReminderTarget& b) {
    // When exactly one date is valid, that one wins; two undated targets compare equal, so
    // stable_sort keeps their order.
    if (a.dueDate.isValid() != b.dueDate.isValid())
        return a.dueDate.isValid();
    return a.dueDate < b.dueDate;
}

// Visits the plans that are neither stopped nor archived and lets the event loop run after
// every kItemsPerTurn of them. False when the owner of `alive` was torn down meanwhile:
// nothing of it may be touched then.
QCoro::Task<bool> forEachActivePlan(const QList<PaymentItem>& items,
                                    std::function<void(const PaymentItem&)> visit,
                                    std::weak_ptr<int> alive) {
    // Counts only visited plans. The 51st visited plan pushes it past kItemsPerTurn, and the loop
    // yields once before visiting that plan.
    int sinceTurn = 0;
    for (const PaymentItem& item : items) {
        if (item.isStopped || item.isArchived)
            continue;
        if (++sinceTurn > kItemsPerTurn) {
            sinceTurn = 0;
            // A zero sleep gives the event loop one turn; other calls, and the owner's teardown,
            // may run in it.
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
            // Checked right after resuming and before visit, which touches the owner through its
            // captures.
            if (alive.expired())
                co_return false;
        }
        visit(item);
    }
    co_return true;
}

// The tasks are already running, since QCoro tasks start eagerly. Awaiting them in order only
// waits until every one has finished.
QCoro::Task<> awaitAll(std::vector<QCoro::Task<>> started) {
    for (QCoro::Task<>& task : started)
        co_await task;
}

} // namespace

ReminderNotifications::ReminderNotifications(NotificationService& service,
                                             ReminderSnoozeStore* snoozes, SqliteHelper* store)
    : m_service(service)
    , m_snoozes(snoozes)
    , m_store(store) {
    // The folder captures this, which is why the destructor clears it.
    m_service.setRoundFolder(
        [this](QList<ScheduledNotification> round) { return foldRound(std::move(round)); });
    connect(&m_service, &NotificationService::notificationClosed, this, [this](int number) {
        // A closed summary leaves nothing for its buttons; foldRound then starts the next
        // summary's coverage empty.
        if (number == NotificationService::kSummaryNumber)
            m_summaryTargets.clear();
    });
}

ReminderNotifications::DayRange ReminderNotifications::horizon() {
    const QDate today = Clock::today();
    // Inclusive range. Example: today 1 March gives 1 March to 30 April.
    return {today, today.addDays(kHorizonDays)};
}

void ReminderNotifications::passedUntil(QDate last) {
    m_horizonLast = last;
    // The timer is never stopped, so this guard connects checkHorizon only once.
    if (!m_horizonCheck.isActive()) {
        m_horizonCheck.setInterval(kHorizonCheckMs);
        connect(&m_horizonCheck, &QTimer::timeout, this, &ReminderNotifications::checkHorizon);
        m_horizonCheck.start();
    }
}

void ReminderNotifications::checkHorizon() {
    // Silent before the first pass. Example: a pass on 1 March reached 30 April; on 2 March the
    // last day is 1 May, so the signal fires, and it fires again every hour until extendHorizon
    // moves m_horizonLast.
    if (m_horizonLast.isValid() && horizon().last > m_horizonLast)
        Q_EMIT horizonMoved();
}

ReminderNotifications::~ReminderNotifications() {
    // The folder lambda captures this and must not outlive it.
    m_service.setRoundFolder(nullptr);
}

bool ReminderNotifications::isActive(const Reminder& reminder,
                                     const std::optional<Installment>& installment) {
    // A missing instalment does not make the reminder inactive; only a paid one does.
    return !reminder.isTriggered && !reminder.isCancelled && !(installment && installment->isPaid);
}

void ReminderNotifications::remember(int number, Made made) {
    // m_made and m_byItem are kept in step: each number in a plan's set has an entry in m_made.
    m_byItem[made.target.itemId].insert(number);
    m_made.insert(number, made);
}

void ReminderNotifications::forget(int number) {
    // Removed from m_handedOut even when the number is not in m_made.
    m_handedOut.remove(number);
    const auto it = m_made.constFind(number);
    if (it == m_made.cend())
        return;
    const auto byItem = m_byItem.find(it->target.itemId);
    if (byItem != m_byItem.end()) {
        byItem->remove(number);
        // Empty sets are erased, so m_byItem never keeps a plan without numbers.
        if (byItem->isEmpty())
            m_byItem.erase(byItem);
    }
    m_made.erase(it);
}

QHash<QString, DateTime> ReminderNotifications::readSnoozes() {
    if (!m_snoozes)
        return {};
    try {
        return m_snoozes->all();
    } catch (const std::exception& error) {
        logDiagnostic(kSnoozeError, errorText(error));
        return {};
    }
}

void ReminderNotifications::dropSnoozes(const QStringList& installmentIds) {
    if (!m_snoozes || installmentIds.isEmpty())
        return;
    try {
        m_snoozes->remove(installmentIds);
    } catch (const std::exception& error) {
        logDiagnostic(kSnoozeError, errorText(error));
    }
}

QList<Reminder> ReminderNotifications::remindersOf(const PaymentItem& item) {
    return m_store ? m_store->remindersOf(item.id) : item.reminders;
}

std::optional<QHash<QString, QList<Reminder>>> ReminderNotifications::remindersOn(DayRange days) {
    // nullopt and an empty hash differ. nullopt sends callers to the items' own lists; an empty
    // hash means the store has no reminders on those days.
    if (!m_store)
        return std::nullopt;
    QHash<QString, QList<Reminder>> byPlan;
    for (Reminder& reminder : m_store->remindersBetween(days.first, days.last))
        byPlan[reminder.paymentItemId].append(std::move(reminder));
    return byPlan;
}

// Starts every call for the item at once, so that they queue in the service before any later
// caller's; the caller awaits them.
void ReminderNotifications::startItem(const PaymentItem& item, const QList<Reminder>& reminders,
                                      const QHash<QString, DateTime>& snoozes,
                                      std::vector<QCoro::Task<>>& started, QStringList* kept) {
    // Computed once for all of the item's reminders.
    const DayRange days = horizon();
    QSet<int> current;
    for (const Reminder& reminder : reminders) {
        const std::optional<Installment> installment =
            findInstallment(item, reminder.installmentId);
        const int number = reminder_texts::reminderNumber(reminder);
        // Collects every number the item's reminders use, active or not, so the final loop cancels
        // only numbers the item no longer has.
        current.insert(number);
        if (!isActive(reminder, installment)) {
            forget(number);
            // Cancelled even if it was never scheduled.
            started.push_back(m_service.cancelNotification(number));
            continue;
        }
        const QDate day = reminder.scheduledDate.localDate();
        if (days.contains(day)) {
            startReminder(item, reminder, installment, started);
            continue;
        }
        // Known all the same: a shown one keeps its buttons, a voice alert of its instalment
        // gets them. Its day is over (the service would drop it) or not within reach yet;
        // one handed out before that is now out of reach (an edit moved it) must not come.
        remember(number, {targetOf(item, installment), Kind::reminder});
        // Reminders beyond reach are cancelled only if they were handed out. Example: with the
        // horizon ending 30 April, a reminder moved from 10 March to 20 June is withdrawn, and
        // extendHorizon hands it out again once 20 June comes within reach.
        if (day > days.last && m_handedOut.remove(number))
            started.push_back(m_service.cancelNotification(number));
    }
    // Adds the snooze numbers to current, so the loop below leaves them alone.
    startSnoozes(item, snoozes, started, current, kept);

    // Reminders an edit replaced (they get new ids) must not come as well.
    const QSet<int> before = m_byItem.value(item.id);
    for (const int number : before) {
        if (!current.contains(number)) {
            forget(number);
            started.push_back(m_service.cancelNotification(number));
        }
    }
}

void ReminderNotifications::startReminder(const PaymentItem& item, const Reminder& reminder,
                                          const std::optional<Installment>& installment,
                                          std::vector<QCoro::Task<>>& started) {
    const int number = reminder_texts::reminderNumber(reminder);
    remember(number, {targetOf(item, installment), Kind::reminder});
    // Marked handed out, so a later move beyond the horizon cancels it.
    m_handedOut.insert(number);
    // Without its instalment there is nothing to pay or put off.
    QList<NotificationAction> actions = reminder_texts::reminderActions();
    if (!installment)
        actions = {actions.first()};
    started.push_back(m_service.scheduleNotification(
        number, reminder_texts::title(item), reminder_texts::body(item, reminder, installment),
        reminder.scheduledDate, item.id, std::move(actions)));
}

void ReminderNotifications::startSnoozes(const PaymentItem& item,
                                         const QHash<QString, DateTime>& snoozes,
                                         std::vector<QCoro::Task<>>& started, QSet<int>& current,
                                         QStringList* kept) {
    if (snoozes.isEmpty())
        return;
    // Read once for all of the item's snoozes.
    const QDate today = Clock::today();
    QStringList ended;
    for (const Installment& installment : item.installments) {
        const auto snooze = snoozes.constFind(installment.id);
        if (snooze == snoozes.cend())
            continue;
        const int number = reminder_texts::snoozeNumber(installment.id);
        // In current even when it ends here, so startItem does not cancel it a second time.
        current.insert(number);
        if (!isOpen(item, installment)) {
            // Collected and removed from the store in one call at the end.
            ended.append(installment.id);
            forget(number);
            started.push_back(m_service.cancelNotification(number));
            continue;
        }
        if (kept)
            kept->append(installment.id);
        DateTime at = snooze->toLocal();
        // A day slept through: the put-off reminder comes at the next chance, today.
        if (at.date() < today)
            at = DateTime::local(today);
        remember(number, {targetOf(item, installment), Kind::snooze});
        started.push_back(
            m_service.scheduleNotification(number, reminder_texts::title(item),
                                           reminder_texts::snoozeBody(item, installment, at.date()),
                                           at, item.id, reminder_texts::reminderActions()));
    }
    dropSnoozes(ended);
}

// Takes the item by value: a coroutine's reference parameters could dangle once the caller
// returns.
QCoro::Task<> ReminderNotifications::scheduleItem(PaymentItem item) {
    std::vector<QCoro::Task<>> started;
    try {
        startItem(item, remindersOf(item), readSnoozes(), started, nullptr);
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("Notification schedule error"), errorText(error));
    }
    // Calls started before a throw are still awaited.
    co_await awaitAll(std::move(started));
}

QCoro::Task<> ReminderNotifications::cancel(QList<int> numbers) {
    // Snoozes stay: an edited plan's old reminders are cancelled too, and its instalments
    // remain. A snooze is checked against its instalment when it comes due.
    std::vector<QCoro::Task<>> started;
    for (const int number : numbers) {
        // forget runs before the call starts, so foldRound no longer knows the number when it
        // comes.
        forget(number);
        started.push_back(m_service.cancelNotification(number));
    }
    co_await awaitAll(std::move(started));
}

void ReminderNotifications::cancelItemNotifications(const QString& itemId) {
    // Snoozes and voice alerts of the plan stay; only reminder numbers are collected.
    QList<int> numbers;
    for (const int number : m_byItem.value(itemId)) {
        if (m_made.value(number).kind == Kind::reminder)
            numbers.append(number);
    }
    // Not awaited. The task starts at once, so the numbers are forgotten before this returns.
    cancel(std::move(numbers));
}

QCoro::Task<> ReminderNotifications::forgetInstallment(QString installmentId) {
    QList<int> numbers;
    // Collected first because cancel erases from m_made. Every kind counts: reminders, snoozes and
    // voice alerts of the instalment.
    for (auto it = m_made.cbegin(); it != m_made.cend(); ++it) {
        if (it->target.installmentId == installmentId)
            numbers.append(it.key());
    }
    dropSnoozes({installmentId});
    // Removed from the summary as well, so its buttons no longer act on the paid instalment.
    m_summaryTargets.removeIf(
        [&](const ReminderTarget& target) { return target.installmentId == installmentId; });
    co_await cancel(std::move(numbers));
}

QCoro::Task<> ReminderNotifications::refreshSnoozes(QList<PaymentItem> items) {
    const QHash<QString, DateTime> snoozes = readSnoozes();
    std::vector<QCoro::Task<>> started;
    QList<int> gone;
    // Snooze notifications whose snooze left the store, for example because another process paid
    // it, are collected before forget erases them.
    for (auto it = m_made.cbegin(); it != m_made.cend(); ++it) {
        if (it->kind == Kind::snooze && !snoozes.contains(it->target.installmentId))
            gone.append(it.key());
    }
    for (const int number : gone) {
        forget(number);
        started.push_back(m_service.cancelNotification(number));
    }
    // Not needed afterwards; startSnoozes only requires somewhere to put the numbers.
    QSet<int> current;
    for (const PaymentItem& item : items)
        startSnoozes(item, snoozes, started, current, nullptr);
    co_await awaitAll(std::move(started));
}

QCoro::Task<int> ReminderNotifications::rescheduleAll(QList<PaymentItem> items) {
    std::vector<QCoro::Task<>> started;
    int count = 0;
    // Set before the pass, so the reach is recorded even if the pass fails or stops early.
    passedUntil(horizon().last);
    try {
        const QHash<QString, DateTime> snoozes = readSnoozes();
        // Those beyond reach are neither handed out nor needed yet (extendHorizon brings them);
        // those of days past were delivered or dropped.
        const auto reminders = remindersOn(horizon());
        QStringList kept;
        QList<ReminderTarget> due;
        int firstDays = 0;
        const bool alive = co_await forEachActivePlan(
            items,
            [&](const PaymentItem& item) {
                // With a store, a plan without reminders on these days gets an empty list; without
                // one, the item's own list is used.
                startItem(item, reminders ? reminders->value(item.id) : item.reminders, snoozes,
                          started, &kept);
                for (const Installment& installment : item.installments) {
                    // Stopped and archived plans never reach this loop, since forEachActivePlan
                    // skips them.
                    if (installment.isPaid || installment.isCancelled)
                        continue;
                    const int days = installment.daysRemaining();
                    // Any count up to kSummaryHorizonDays passes, overdue ones included; for
                    // example, 3 days counts and 4 does not.
                    if (days > kSummaryHorizonDays)
                        continue;
                    if (count == 0)
                        firstDays = days;
                    due.append(targetOf(item, installment));
                    ++count;
                }
            },
            m_alive);
        if (!alive)
            co_return 0;
        // Snoozes of plans that are gone, stopped or archived never come.
        QStringList ended = snoozes.keys();
        // Example: snoozes for i1, i2 and i3 with only i1 kept drops i2 and i3.
        ended.removeIf([&](const QString& id) { return kept.contains(id); });
        dropSnoozes(ended);
        if (count > 0) {
            // Set before the summary is shown, so its buttons find their instalments.
            m_summaryTargets = due;
            started.push_back(m_service.showNotification(
                NotificationService::kSummaryNumber, reminder_texts::summaryTitle(count),
                reminder_texts::summaryBody(due.first().itemTitle, firstDays, count),
                reminder_texts::summaryActions(), QString()));
        }
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("Reschedule/check notifications warning"),
                      QString::fromUtf8(error.what()));
        // Calls started before the throw are still awaited below.
        count = 0;
    }
    co_await awaitAll(std::move(started));
    co_return count;
}

QCoro::Task<> ReminderNotifications::extendHorizon(QList<PaymentItem> items) {
    // Starts the day after the last pass, or today if there was none. Example: last 30 April and
    // horizon end 1 May gives just 1 May; a second run on the same day finds first after last.
    const DayRange days{m_horizonLast.isValid() ? m_horizonLast.addDays(1) : Clock::today(),
                        horizon().last};
    if (days.first > days.last)
        co_return;
    std::optional<QHash<QString, QList<Reminder>>> byPlan;
    try {
        byPlan = remindersOn(days);
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("Notification schedule error"), errorText(error));
        // passedUntil is skipped, so m_horizonLast stays put.
        co_return; // the next check tries the same days again
    }
    // Set before the plans are visited, so a check during the yields does not ask for the same
    // days again.
    passedUntil(days.last);
    std::vector<QCoro::Task<>> started;
    const bool alive = co_await forEachActivePlan(
        items,
        [&](const PaymentItem& item) {
            for (const Reminder& reminder : byPlan ? byPlan->value(item.id) : item.reminders) {
                // Without a store the item's whole list arrives here and is filtered to the new
                // days.
                if (!days.contains(reminder.scheduledDate.localDate()))
                    continue;
                const std::optional<Installment> installment =
                    findInstallment(item, reminder.installmentId);
                // Inactive reminders are skipped here, not cancelled.
                if (isActive(reminder, installment))
                    startReminder(item, reminder, installment, started);
            }
        },
        m_alive);
    if (!alive)
        co_return;
    co_await awaitAll(std::move(started));
}

QList<ScheduledNotification> ReminderNotifications::foldRound(QList<ScheduledNotification> round) {
    // Put-off reminders come once: whatever happens to them now, they are delivered.
    QStringList snoozed;
    // First pass: which instalments have a snooze due in this round.
    for (const ScheduledNotification& entry : round) {
        const auto made = m_made.constFind(entry.number);
        if (made != m_made.cend() && made->kind == Kind::snooze)
            snoozed.append(made->target.installmentId);
    }
    QSet<QString> stillDue;
    if (m_snoozes && !snoozed.isEmpty()) {
        try {
            // Paid, cancelled or delivered by another process since it was scheduled: not shown.
            stillDue = m_snoozes->stillDue(snoozed);
        } catch (const std::exception& error) {
            logDiagnostic(kSnoozeError, errorText(error));
        }
        // Dropped whether or not they are shown, so each snooze comes at most once.
        dropSnoozes(snoozed);
    }

    QList<ScheduledNotification> shown;
    QList<std::pair<ScheduledNotification, ReminderTarget>> reminders;
    QSet<QString> instalments;
    for (ScheduledNotification& entry : round) {
        const auto made = m_made.constFind(entry.number);
        // The user's own alert comes at the time the user chose, whatever else comes then.
        if (made == m_made.cend() || made->kind == Kind::voiceAlert) {
            shown.append(std::move(entry));
            continue;
        }
        const ReminderTarget& target = made->target;
        if (made->kind == Kind::snooze && !stillDue.contains(target.installmentId))
            continue;
        // One notification per instalment, also when a put-off reminder meets a regular one.
        const QString key = target.installmentId.isEmpty()
                                ? QStringLiteral("#") + QString::number(entry.number)
                                : target.installmentId;
        // The first entry in round order wins, for example a snooze over a regular reminder of the
        // same instalment.
        if (instalments.contains(key))
            continue;
        instalments.insert(key);
        reminders.append({std::move(entry), target});
    }
    // Earliest due first; ties keep round order.
    std::stable_sort(reminders.begin(), reminders.end(),
                     [](const auto& a, const auto& b) { return moreUrgent(a.second, b.second); });
    // Up to kMaxSingles reminders are shown singly, with no summary and m_summaryTargets
    // unchanged.
    if (reminders.size() <= kMaxSingles) {
        for (auto& [entry, target] : reminders)
            shown.append(std::move(entry));
        return shown;
    }

    // Starts from the open summary and adds each target whose instalment it lacks. Example: 2 open
    // plus 5 new makes 7: 3 singles and a summary counting 7.
    QList<ReminderTarget> covered = m_summaryTargets;
    for (const auto& reminder : reminders) {
        const ReminderTarget& target = reminder.second;
        const bool known =
            !target.installmentId.isEmpty() &&
            std::any_of(covered.cbegin(), covered.cend(), [&](const ReminderTarget& other) {
                return other.installmentId == target.installmentId;
            });
        if (!known)
            covered.append(target);
    }
    // Taken from the most urgent entry before the entries are moved out.
    const bool silent = reminders.first().first.content.silent;
    for (qsizetype i = 0; i < kMaxSingles; ++i)
        shown.append(std::move(reminders[i].first));

    // covered is never empty here: each reminder's target was either added or already present.
    const ReminderTarget first = *std::min_element(covered.cbegin(), covered.cend(), moreUrgent);
    // Example: today 1 March with the earliest due on 4 March gives 3; an undated target gives 0.
    const int firstDays = first.dueDate.isValid() ? int(Clock::today().daysTo(first.dueDate)) : 0;
    const int count = int(covered.size());
    NotificationContent summary{reminder_texts::burstTitle(count),
                                reminder_texts::summaryBody(first.itemTitle, firstDays, count),
                                QString(), silent, reminder_texts::summaryActions()};
    // The summary's buttons act on every target it covers.
    m_summaryTargets = covered;
    shown.append({NotificationService::kSummaryNumber, std::move(summary), {}});
    return shown;
}

QList<ReminderTarget> ReminderNotifications::targetsOf(int number) const {
    // The summary stands for all of its targets; unknown numbers for none.
    if (number == NotificationService::kSummaryNumber)
        return m_summaryTargets;
    const auto made = m_made.constFind(number);
    if (made == m_made.cend())
        return {};
    return {made->target};
}

QCoro::Task<> ReminderNotifications::voiceAlert(QString installmentId, DateTime at, bool enabled) {
    const int number = reminder_texts::voiceAlertNumber(installmentId);
    // Turning the alert off forgets the number before cancelling it.
    if (!enabled) {
        forget(number);
        co_await m_service.cancelNotification(number);
        co_return;
    }
    // The instalment is known from its reminders: then the alert can be paid or put off too.
    QList<NotificationAction> actions;
    // The loop breaks right after remember, which inserts into m_made while it is being iterated.
    for (const Made& made : std::as_const(m_made)) {
        if (made.target.installmentId == installmentId && made.kind == Kind::reminder) {
            remember(number, {made.target, Kind::voiceAlert});
            actions = reminder_texts::reminderActions();
            break;
        }
    }
    // Without a matching reminder the alert has no actions and stays unknown; foldRound then shows
    // it as is, and targetsOf answers empty.
    co_await m_service.scheduleVoiceAlertNotification(number, std::move(installmentId), at,
                                                      std::move(actions));
}

void ReminderNotifications::scheduleNotificationsForItem(const PaymentItem& item) {
    // The task starts at once and is not awaited.
    scheduleItem(item);
}

void ReminderNotifications::cancelNotifications(const QList<int>& numbers) {
    cancel(numbers);
}

void ReminderNotifications::rescheduleAllAndCheckDueNotifications(const QList<PaymentItem>& items) {
    // The pass is deferred to the next turn of the event loop.
    rescheduleAllNextTurn(items);
}

QCoro::Task<> ReminderNotifications::rescheduleAllNextTurn(QList<PaymentItem> items) {
    // The start-up renewal calls this at the end of its turn and the full redraw it causes
    // takes the next one: the pass starts in a turn of its own.
    const std::weak_ptr<int> alive = m_alive;
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    // The owner may have been torn down during that turn.
    if (alive.expired())
        co_return;
    co_await rescheduleAll(std::move(items));
}

void ReminderNotifications::updateVoiceAlert(const QString& installmentId, const DateTime& at,
                                             bool enabled) {
    // Starts the update at once without awaiting it.
    voiceAlert(installmentId, at, enabled);
}
