#pragma once

#include <memory>

#include "data/models/payment_item.h"
#include "data/repositories/repository_hooks.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class NotificationService;

// The numbers, texts and rules that turn an item's reminders into notifications.
namespace reminder_texts {

int reminderNumber(const Reminder& reminder);
int voiceAlertNumber(const QString& installmentId);

QString title(const PaymentItem& item);
// `installment` absent: the reminder's instalment is not among the item's (1 of 1, amount 0).
QString body(const PaymentItem& item, const Reminder& reminder,
             const std::optional<Installment>& installment);
// Two decimals after a point, no grouping; "NaN" for a value that is no number.
QString amountText(double amount);

// "5 gün gecikti", "Bugün son gün!", "2 gün kaldı".
QString dueState(int daysRemaining);
QString summaryTitle(int count);
QString summaryBody(const QString& firstTitle, int firstDaysRemaining, int count);

} // namespace reminder_texts

// Keeps the desktop notifications in step with the reminders of the payment plans. The
// repository's calls start the work and return; the awaitable forms serve one-shot runs
// (kavrelctl) and tests. A call's work reaches the notification service before that of later
// calls, except that the start-up pass lets other calls in between its plans.
class ReminderNotifications : public ReminderScheduler {
public:
    explicit ReminderNotifications(NotificationService& service);

    void scheduleNotificationsForItem(const PaymentItem& item) override;
    void cancelNotifications(const QList<int>& numbers) override;
    void rescheduleAllAndCheckDueNotifications(const QList<PaymentItem>& items) override;
    void updateVoiceAlert(const QString& installmentId, const DateTime& at, bool enabled) override;

    QCoro::Task<> scheduleItem(PaymentItem item);
    QCoro::Task<> cancel(QList<int> numbers);
    // Skips stopped and archived items; answers the count of the summary (0: none shown).
    QCoro::Task<int> rescheduleAll(QList<PaymentItem> items);
    QCoro::Task<> voiceAlert(QString installmentId, DateTime at, bool enabled);

    // Active: neither triggered nor cancelled, and its instalment (if the item has it) unpaid.
    static bool isActive(const Reminder& reminder, const std::optional<Installment>& installment);

private:
    NotificationService& m_service;
    // Gone with this object: the start-up pass yields to the event loop between plans and must
    // not go on when the services were torn down meanwhile.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
