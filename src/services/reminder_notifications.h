#pragma once

#include "data/models/payment_item.h"
#include "data/repositories/repository_hooks.h"
#include "platform/notifier.h"
#include "services/reminder_texts.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

class NotificationService;
class ReminderSnoozeStore;
class SqliteHelper;

// What a reminder notification is about: the instalment its buttons act on.
struct ReminderTarget {
    QString itemId;
    QString installmentId; // empty: the reminder's instalment is not among the item's
    QString itemTitle;
    QDate dueDate;

    bool operator==(const ReminderTarget&) const = default;
};

// Keeps the desktop notifications in step with the reminders of the payment plans, and with
// the snoozes of their instalments. The repository's calls start the work and return; the
// awaitable forms serve one-shot runs (kavrelctl) and tests. A call's work reaches the
// notification service before that of later calls, except that the start-up pass lets other
// calls in between its plans. It remembers what each notification it made is about, so that
// their buttons can be answered, and folds a burst of reminders that come due together into
// at most kMaxSingles notifications and one summary. Only reminders due within kHorizonDays
// are handed to the notification service (years of plans hold hundreds of thousands); as days
// pass, horizonMoved() asks for the reminders that came within reach (extendHorizon).
// With a store, the reminders are read from it (a plan's all when it is scheduled, the days
// within reach for the passes over every plan) and the items' own lists are not used;
// without one, the items carry them.
class ReminderNotifications : public QObject, public ReminderScheduler {
    Q_OBJECT
public:
    static constexpr int kMaxSingles = 3;
    static constexpr int kHorizonDays = 60;
    // How often a running process looks whether the day changed (the timer's clock stops
    // while the machine sleeps; the horizon leaves weeks to spare).
    static constexpr int kHorizonCheckMs = 60 * 60 * 1000;

    // `snoozes` may be null: no snoozes then. `store` may be null: the items carry their
    // reminders then.
    explicit ReminderNotifications(NotificationService& service,
                                   ReminderSnoozeStore* snoozes = nullptr,
                                   SqliteHelper* store = nullptr);
    ~ReminderNotifications() override;

    void scheduleNotificationsForItem(const PaymentItem& item) override;
    void cancelNotifications(const QList<int>& numbers) override;
    void cancelItemNotifications(const QString& itemId) override;
    void rescheduleAllAndCheckDueNotifications(const QList<PaymentItem>& items) override;
    void updateVoiceAlert(const QString& installmentId, const DateTime& at, bool enabled) override;

    QCoro::Task<> scheduleItem(PaymentItem item);
    QCoro::Task<> cancel(QList<int> numbers);
    // Skips stopped and archived items; answers the count of the summary (0: none shown).
    QCoro::Task<int> rescheduleAll(QList<PaymentItem> items);
    // Schedules the active reminders of `items` that came within the horizon since the last
    // pass (rescheduleAll or extendHorizon).
    QCoro::Task<> extendHorizon(QList<PaymentItem> items);
    // Emits horizonMoved when the day changed since the last pass; the hourly timer's check.
    void checkHorizon();
    QCoro::Task<> voiceAlert(QString installmentId, DateTime at, bool enabled);
    // Another process snoozed or paid: brings the snooze notifications of `items` in step.
    QCoro::Task<> refreshSnoozes(QList<PaymentItem> items);
    // Closes every notification about the instalment and ends its snooze (it was paid).
    QCoro::Task<> forgetInstallment(QString installmentId);

    // The instalments a notification stands for: one, or those of the summary.
    QList<ReminderTarget> targetsOf(int number) const;
    // The summary was answered: a later burst starts a summary of its own.
    void forgetSummary() { m_summaryTargets.clear(); }

    // Active: neither triggered nor cancelled, and its instalment (if the item has it) unpaid.
    static bool isActive(const Reminder& reminder, const std::optional<Installment>& installment);

    // What a round that came due together shows: reminders of the same instalment once, the
    // most urgent kMaxSingles of them, and for the rest one summary that also takes in the
    // instalments of a start-up summary still open. Snoozes in the round count as delivered.
    QList<ScheduledNotification> foldRound(QList<ScheduledNotification> round);

Q_SIGNALS:
    // A day passed since the last pass: extendHorizon with the loaded items is due.
    void horizonMoved();

private:
    enum class Kind { reminder, snooze, voiceAlert };
    struct Made {
        ReminderTarget target;
        Kind kind = Kind::reminder;
    };

    // The days whose reminders are handed to the service.
    struct DayRange {
        QDate first;
        QDate last;
        bool contains(QDate day) const { return day >= first && day <= last; }
    };
    static DayRange horizon();
    // `kept` collects the snoozes that were scheduled.
    void startItem(const PaymentItem& item, const QList<Reminder>& reminders,
                   const QHash<QString, DateTime>& snoozes, std::vector<QCoro::Task<>>& started,
                   QStringList* kept);
    // The plan's reminders: from the store when there is one, else the item's own.
    QList<Reminder> remindersOf(const PaymentItem& item);
    // The reminders on the days, by plan; null without a store (the items carry them).
    std::optional<QHash<QString, QList<Reminder>>> remindersOn(DayRange days);
    // rescheduleAll from the next turn of the event loop on.
    QCoro::Task<> rescheduleAllNextTurn(QList<PaymentItem> items);
    // Starts the schedule of one active reminder.
    void startReminder(const PaymentItem& item, const Reminder& reminder,
                       const std::optional<Installment>& installment,
                       std::vector<QCoro::Task<>>& started);
    // After a pass that reached `last`: the next extension starts there.
    void passedUntil(QDate last);
    // `current` collects the numbers the item's snoozes use.
    void startSnoozes(const PaymentItem& item, const QHash<QString, DateTime>& snoozes,
                      std::vector<QCoro::Task<>>& started, QSet<int>& current, QStringList* kept);
    QHash<QString, DateTime> readSnoozes();
    void dropSnoozes(const QStringList& installmentIds);
    void remember(int number, Made made);
    void forget(int number);

    NotificationService& m_service;
    ReminderSnoozeStore* m_snoozes;
    SqliteHelper* m_store;
    QHash<int, Made> m_made;                // by notification number
    QHash<QString, QSet<int>> m_byItem;     // the numbers made for each plan
    QList<ReminderTarget> m_summaryTargets; // of the open summary
    QSet<int> m_handedOut;                  // reminders given to the service to schedule
    QDate m_horizonLast;                    // the last day the last pass scheduled
    QTimer m_horizonCheck;
    // Gone with this object: the start-up pass yields to the event loop between plans and must
    // not go on when the services were torn down meanwhile.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
