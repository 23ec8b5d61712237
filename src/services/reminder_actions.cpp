/*
 * Turns notification activations into payment operations. onActivated wraps answer, which asks
 * ReminderNotifications which instalments a notification number stands for, then opens a plan on a
 * plain click, or cancels the notification and pays or snoozes on a button. pay and snooze read
 * the item again from the repository and refuse cancelled instalments and stopped plans; snooze
 * records the new moment in the snooze store and reschedules the item's notifications. A
 * std::exception from answering is logged and shown to the user as its own notification, and
 * handled is emitted either way.
 */
#include "services/reminder_actions.h"

#include "core/utils/clock.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "core/utils/stable_hash.h"
#include "data/database/reminder_snooze_store.h"
#include "data/repositories/payment_repository.h"
#include "data/repositories/repository_hooks.h"
#include "services/notification_service.h"
#include "services/reminder_notifications.h"

#include <algorithm>
#include <exception>

namespace {

constexpr qint64 kMicrosPerMinute = 60'000'000LL;
// 09:30 as microseconds since midnight: 570 minutes times 60,000,000.
constexpr qint64 kDefaultReminderTime = (9 * 60 + 30) * kMicrosPerMinute;

struct Found {
    PaymentItem item;
    Installment installment;
};

// Throws for an unknown id, an id the found item does not contain, a cancelled instalment or a
// stopped plan; a paid instalment passes, leaving the caller to decide.
Found requireOpen(const PaymentRepository& repository, const QString& installmentId) {
    const std::optional<PaymentItem> item = repository.findItemByInstallment(installmentId);
    if (!item)
        throw KavrelError(QStringLiteral("Taksit bulunamadı: ") + installmentId);
    for (const Installment& installment : item->installments) {
        if (installment.id != installmentId)
            continue;
        if (installment.isCancelled)
            throw KavrelError(QStringLiteral("Taksit iptal edilmiş: ") + item->title);
        if (item->isStopped)
            throw KavrelError(QStringLiteral("Plan durdurulmuş: ") + item->title);
        return {*item, installment};
    }
    throw KavrelError(QStringLiteral("Taksit bulunamadı: ") + installmentId);
}

// The non-throwing check for the summary loop: false for a missing item, a stopped plan, or an
// instalment that is paid, cancelled or absent.
bool stillToPay(const PaymentRepository& repository, const QString& installmentId) {
    const std::optional<PaymentItem> item = repository.findItemByInstallment(installmentId);
    if (!item || item->isStopped)
        return false;
    return std::any_of(item->installments.cbegin(), item->installments.cend(),
                       [&](const Installment& installment) {
                           return installment.id == installmentId && !installment.isPaid &&
                                  !installment.isCancelled;
                       });
}

} // namespace

ReminderActions::ReminderActions(NotificationService& service, ReminderNotifications& notifications,
                                 ReminderScheduler& scheduler, PaymentRepository& repository,
                                 ReminderSnoozeStore& snoozes, QObject* parent)
    : QObject(parent)
    , m_service(service)
    , m_notifications(notifications)
    , m_scheduler(scheduler)
    , m_repository(repository)
    , m_snoozes(snoozes) {
    // Every activation from the service reaches onActivated, whichever notification it came from.
    connect(&service, &NotificationService::notificationActivated, this,
            &ReminderActions::onActivated);
}

DateTime ReminderActions::reminderMomentOn(const Installment& installment, QDate day) {
    // Only the time of day of customAlertDate is used; its date gives way to day.
    if (installment.customAlertDate) {
        const qint64 time = installment.customAlertDate->toLocal().microsOfDay();
        // A date picked without a time keeps the usual reminder time.
        if (time != 0)
            return DateTime::local(day, time);
    }
    return DateTime::local(day, kDefaultReminderTime);
}

void ReminderActions::pay(const QString& installmentId) {
    const Found found = requireOpen(m_repository, installmentId);
    // A second click, or a notification older than the payment, pays nothing again.
    if (!found.installment.isPaid)
        m_repository.toggleInstallmentPaid(installmentId, true);
    // Called whether or not this call did the paying.
    m_notifications.forgetInstallment(installmentId);
}

DateTime ReminderActions::snooze(const QString& installmentId, std::optional<DateTime> until) {
    const Found found = requireOpen(m_repository, installmentId);
    if (found.installment.isPaid)
        throw KavrelError(QStringLiteral("Taksit zaten ödenmiş: ") + found.item.title);
    // An explicit until is used as given, in local time; the default is tomorrow's reminder
    // moment, e.g. tomorrow at 09:30 for an instalment without its own time.
    const DateTime moment =
        until ? until->toLocal() : reminderMomentOn(found.installment, Clock::today().addDays(1));
    m_snoozes.snooze(installmentId, moment);
    // Rescheduled after the snooze is stored, so the new moment is recorded before scheduling
    // runs.
    m_scheduler.scheduleNotificationsForItem(found.item);
    return moment;
}

void ReminderActions::onActivated(int number, const QString& actionKey, const QString& payload) {
    try {
        // Only std::exception subclasses are caught; the error notification's number is derived
        // from a fixed key, so every failure uses the same number.
        answer(number, actionKey, payload);
    } catch (const std::exception& error) {
        const QString text = errorText(error);
        logDiagnostic(QStringLiteral("Reminder action error"), text);
        m_service.showNotification(stableHash(QStringLiteral("reminder_action_error")),
                                   QStringLiteral("Hatırlatma işlemi yapılamadı"), text);
    }
    // Emitted after success and after a caught failure alike.
    Q_EMIT handled(actionKey);
}

void ReminderActions::answer(int number, const QString& actionKey, const QString& payload) {
    // Looked up before the action key is checked, because a plain click also uses it to find the
    // plan.
    const QList<ReminderTarget> targets = m_notifications.targetsOf(number);
    if (actionKey == NotificationAction::kDefault) {
        // The plan the notification is about; a summary opens just the program. The payload
        // serves notifications this process did not make.
        const QString itemId = targets.size() == 1 ? targets.first().itemId
                               : number == NotificationService::kSummaryNumber ? QString()
                                                                               : payload;
        // With no opener set, a click does nothing.
        if (m_openPlan)
            m_openPlan(itemId);
        return;
    }
    if (targets.isEmpty()) {
        // Answered already (paid from another notification of the same instalment).
        logDiagnostic(QStringLiteral("Reminder action error"),
                      QStringLiteral("nothing to answer for notification ") +
                          QString::number(number));
        return;
    }
    // Answered: the notification goes (not every server closes it by itself). Queued before
    // the put-off reminder, which may come under the same number tomorrow.
    m_service.cancelNotification(number);
    // An unrecognised key still cancels the notification and then does nothing more; pay and
    // snooze use only the first target.
    if (actionKey == reminder_actions::kPay) {
        pay(targets.first().installmentId);
    } else if (actionKey == reminder_actions::kSnooze) {
        snooze(targets.first().installmentId);
    } else if (actionKey == reminder_actions::kSnoozeAll) {
        // Forgotten before the loop; an exception from one snooze ends the loop and reaches
        // onActivated.
        m_notifications.forgetSummary();
        for (const ReminderTarget& target : targets) {
            // Paid or cancelled since the summary came: nothing to put off.
            if (stillToPay(m_repository, target.installmentId))
                snooze(target.installmentId);
        }
    }
}
