/*
 * Builds the notification ids, titles, bodies and buttons for payment reminders from an item, its
 * reminder and its instalment. body and snoozeBody share one instalment prefix and differ only in
 * how they pick the day text; the summary and burst texts count several reminders at once.
 */
#include "services/reminder_texts.h"

#include "core/utils/stable_hash.h"

#include <cmath>

namespace reminder_texts {

int reminderNumber(const Reminder& reminder) {
    return stableHash(reminder.id);
}

// The fixed prefix makes this number come from a different text than the reminder's own id, and
// from a different text than the put-off reminder's number for the same instalment.
int voiceAlertNumber(const QString& installmentId) {
    return stableHash(QStringLiteral("voice_") + installmentId);
}

int snoozeNumber(const QString& installmentId) {
    return stableHash(QStringLiteral("snooze_") + installmentId);
}

QString title(const PaymentItem& item) {
    return QStringLiteral("Ödeme Hatırlatması: ") + item.title;
}

QString amountText(double amount) {
    // Non-finite values are spelled out before formatting; a finite 1234.5 gives "1234.50" and -3
    // gives "-3.00".
    if (std::isnan(amount))
        return QStringLiteral("NaN");
    if (std::isinf(amount))
        return amount > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    return QString::number(amount, 'f', 2);
}

namespace {

// Shared head of body and snoozeBody: number 2, total 6, amount 150 and currency TRY give "Taksit
// 2/6 (150.00 TRY) - ".
QString installmentText(const PaymentItem& item, int number, int total, double amount) {
    return QStringLiteral("Taksit ") + QString::number(number) + u'/' + QString::number(total) +
           QStringLiteral(" (") + amountText(amount) + u' ' + item.currency +
           QStringLiteral(") - ");
}

} // namespace

QString body(const PaymentItem& item, const Reminder& reminder,
             const std::optional<Installment>& installment) {
    const int number = installment ? installment->installmentNumber : 1;
    const int total = installment ? installment->totalInstallments : 1;
    const double amount = installment ? installment->amount : 0.0;
    // Only a reminder set on the due day itself (daysBefore 0) gets the due-day words; any other
    // value, such as 3, gives "3 gün kaldı".
    const QString day = reminder.daysBefore != 0
                            ? QString::number(reminder.daysBefore) + QStringLiteral(" gün kaldı")
                            : QStringLiteral("Bugün son ödeme günü!");
    return installmentText(item, number, total, amount) + day;
}

QString snoozeBody(const PaymentItem& item, const Installment& installment, QDate day) {
    // Counts from `day` rather than from the reminder's setting, so a negative count such as -2
    // reads "2 gün gecikti" through dueState.
    const int days = installment.daysRemainingFrom(day);
    // The reminder's own words on the due day; a put-off reminder may also come after it.
    const QString dayText = days == 0 ? QStringLiteral("Bugün son ödeme günü!") : dueState(days);
    return installmentText(item, installment.installmentNumber, installment.totalInstallments,
                           installment.amount) +
           dayText;
}

QString dueState(int daysRemaining) {
    if (daysRemaining < 0)
        return QString::number(-daysRemaining) + QStringLiteral(" gün gecikti");
    if (daysRemaining == 0)
        return QStringLiteral("Bugün son gün!");
    return QString::number(daysRemaining) + QStringLiteral(" gün kaldı");
}

QString summaryTitle(int count) {
    return QStringLiteral("🔔 Yaklaşan / Bekleyen Ödeme Hatırlatması (") + QString::number(count) +
           u')';
}

QString summaryBody(const QString& firstTitle, int firstDaysRemaining, int count) {
    QString text = firstTitle + QStringLiteral(" (") + dueState(firstDaysRemaining) + u')';
    // A count of 3 appends " ve 2 ödeme daha bekliyor."; a count of 1 or less leaves only the
    // first title and its state.
    if (count > 1)
        text += QStringLiteral(" ve ") + QString::number(count - 1) +
                QStringLiteral(" ödeme daha bekliyor.");
    return text;
}

QString burstTitle(int count) {
    return QString::number(count) + QStringLiteral(" ödeme yaklaşıyor");
}

QList<NotificationAction> reminderActions() {
    return {{NotificationAction::kDefault, QStringLiteral("Planı Aç")},
            {reminder_actions::kPay, QStringLiteral("Ödendi")},
            {reminder_actions::kSnooze, QStringLiteral("Yarın Hatırlat")}};
}

QList<NotificationAction> summaryActions() {
    return {{NotificationAction::kDefault, QStringLiteral("Aç")},
            {reminder_actions::kSnoozeAll, QStringLiteral("Tümünü Yarın Hatırlat")}};
}

} // namespace reminder_texts
