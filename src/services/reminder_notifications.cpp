#include "services/reminder_notifications.h"

#include "core/utils/diagnostic_log.h"
#include "core/utils/stable_hash.h"
#include "services/notification_service.h"

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <cmath>
#include <exception>
#include <vector>

namespace reminder_texts {

int reminderNumber(const Reminder& reminder) {
    return stableHash(reminder.id);
}

int voiceAlertNumber(const QString& installmentId) {
    return stableHash(QStringLiteral("voice_") + installmentId);
}

QString title(const PaymentItem& item) {
    return QStringLiteral("Ödeme Hatırlatması: ") + item.title;
}

QString amountText(double amount) {
    if (std::isnan(amount))
        return QStringLiteral("NaN");
    if (std::isinf(amount))
        return amount > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    return QString::number(amount, 'f', 2);
}

QString body(const PaymentItem& item, const Reminder& reminder,
             const std::optional<Installment>& installment) {
    const int number = installment ? installment->installmentNumber : 1;
    const int total = installment ? installment->totalInstallments : 1;
    const double amount = installment ? installment->amount : 0.0;
    const QString day = reminder.daysBefore != 0
                            ? QString::number(reminder.daysBefore) + QStringLiteral(" gün kaldı")
                            : QStringLiteral("Bugün son ödeme günü!");
    return QStringLiteral("Taksit ") + QString::number(number) + u'/' + QString::number(total) +
           QStringLiteral(" (") + amountText(amount) + u' ' + item.currency +
           QStringLiteral(") - ") + day;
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
    if (count > 1)
        text += QStringLiteral(" ve ") + QString::number(count - 1) +
                QStringLiteral(" ödeme daha bekliyor.");
    return text;
}

} // namespace reminder_texts

namespace {

// Days counted for the summary: due within this many days, or overdue.
constexpr int kSummaryHorizonDays = 3;
// The start-up pass lets the event loop run after so many plans, so that thousands of plans
// do not freeze the window.
constexpr int kItemsPerTurn = 50;

std::optional<Installment> findInstallment(const PaymentItem& item, const QString& id) {
    for (const Installment& installment : item.installments) {
        if (installment.id == id)
            return installment;
    }
    return std::nullopt;
}

// Starts every call for the item at once, so that they queue in the service before any
// later caller's; the caller awaits them.
void startItem(NotificationService& service, const PaymentItem& item,
               std::vector<QCoro::Task<>>& started) {
    for (const Reminder& reminder : item.reminders) {
        const std::optional<Installment> installment =
            findInstallment(item, reminder.installmentId);
        const int number = reminder_texts::reminderNumber(reminder);
        if (!ReminderNotifications::isActive(reminder, installment)) {
            started.push_back(service.cancelNotification(number));
            continue;
        }
        started.push_back(service.scheduleNotification(
            number, reminder_texts::title(item), reminder_texts::body(item, reminder, installment),
            reminder.scheduledDate, item.id));
    }
}

QCoro::Task<> awaitAll(std::vector<QCoro::Task<>> started) {
    for (QCoro::Task<>& task : started)
        co_await task;
}

} // namespace

ReminderNotifications::ReminderNotifications(NotificationService& service)
    : m_service(service) {}

bool ReminderNotifications::isActive(const Reminder& reminder,
                                     const std::optional<Installment>& installment) {
    return !reminder.isTriggered && !reminder.isCancelled && !(installment && installment->isPaid);
}

QCoro::Task<> ReminderNotifications::scheduleItem(PaymentItem item) {
    std::vector<QCoro::Task<>> started;
    startItem(m_service, item, started);
    co_await awaitAll(std::move(started));
}

QCoro::Task<> ReminderNotifications::cancel(QList<int> numbers) {
    std::vector<QCoro::Task<>> started;
    for (const int number : numbers)
        started.push_back(m_service.cancelNotification(number));
    co_await awaitAll(std::move(started));
}

QCoro::Task<int> ReminderNotifications::rescheduleAll(QList<PaymentItem> items) {
    std::vector<QCoro::Task<>> started;
    int count = 0;
    try {
        QString firstTitle;
        int firstDays = 0;
        int sinceTurn = 0;
        for (const PaymentItem& item : items) {
            if (item.isStopped || item.isArchived)
                continue;
            if (++sinceTurn > kItemsPerTurn) {
                sinceTurn = 0;
                const std::weak_ptr<int> alive = m_alive;
                co_await QCoro::sleepFor(std::chrono::milliseconds(0));
                if (alive.expired())
                    co_return 0; // torn down meanwhile: nothing of this object may be touched
            }
            startItem(m_service, item, started);
            for (const Installment& installment : item.installments) {
                if (installment.isPaid || installment.isCancelled)
                    continue;
                const int days = installment.daysRemaining();
                if (days > kSummaryHorizonDays)
                    continue;
                if (count == 0) {
                    firstTitle = item.title;
                    firstDays = days;
                }
                ++count;
            }
        }
        if (count > 0) {
            started.push_back(m_service.showNotification(
                NotificationService::kSummaryNumber, reminder_texts::summaryTitle(count),
                reminder_texts::summaryBody(firstTitle, firstDays, count)));
        }
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("Reschedule/check notifications warning"),
                      QString::fromUtf8(error.what()));
        count = 0;
    }
    co_await awaitAll(std::move(started));
    co_return count;
}

QCoro::Task<> ReminderNotifications::voiceAlert(QString installmentId, DateTime at, bool enabled) {
    const int number = reminder_texts::voiceAlertNumber(installmentId);
    if (enabled)
        co_await m_service.scheduleVoiceAlertNotification(number, std::move(installmentId), at);
    else
        co_await m_service.cancelNotification(number);
}

void ReminderNotifications::scheduleNotificationsForItem(const PaymentItem& item) {
    scheduleItem(item);
}

void ReminderNotifications::cancelNotifications(const QList<int>& numbers) {
    cancel(numbers);
}

void ReminderNotifications::rescheduleAllAndCheckDueNotifications(const QList<PaymentItem>& items) {
    rescheduleAll(items);
}

void ReminderNotifications::updateVoiceAlert(const QString& installmentId, const DateTime& at,
                                             bool enabled) {
    voiceAlert(installmentId, at, enabled);
}
