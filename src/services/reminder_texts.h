#pragma once

#include "data/models/payment_item.h"
#include "platform/notifier.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The keys of the reminders' buttons (a click on the notification is NotificationAction::kDefault).
namespace reminder_actions {
inline const QString kPay = QStringLiteral("pay");
inline const QString kSnooze = QStringLiteral("snooze");
inline const QString kSnoozeAll = QStringLiteral("snooze-all");
} // namespace reminder_actions

// The numbers, texts and rules that turn an item's reminders into notifications.
namespace reminder_texts {

int reminderNumber(const Reminder& reminder);
int voiceAlertNumber(const QString& installmentId);
int snoozeNumber(const QString& installmentId);

QString title(const PaymentItem& item);
// `installment` absent: the reminder's instalment is not among the item's (1 of 1, amount 0).
QString body(const PaymentItem& item, const Reminder& reminder,
             const std::optional<Installment>& installment);
// A put-off reminder shown on `day`: its day text counts from that day.
QString snoozeBody(const PaymentItem& item, const Installment& installment, QDate day);
// Two decimals after a point, no grouping; "NaN" for a value that is no number.
QString amountText(double amount);

// "5 gün gecikti", "Bugün son gün!", "2 gün kaldı".
QString dueState(int daysRemaining);
QString summaryTitle(int count);
QString summaryBody(const QString& firstTitle, int firstDaysRemaining, int count);
// The summary of a burst: "N ödeme yaklaşıyor".
QString burstTitle(int count);

// The buttons of a single reminder and of a summary.
QList<NotificationAction> reminderActions();
QList<NotificationAction> summaryActions();

} // namespace reminder_texts
