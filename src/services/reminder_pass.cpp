#include "services/reminder_pass.h"

#include "core/utils/clock.h"
#include "platform/notifier.h"
#include "services/notification_service.h"
#include "services/reminder_notifications.h"

QCoro::Task<ReminderPassResult> runReminderPass(Notifier& notifier, NotificationService& service,
                                                QList<PaymentItem> items) {
    ReminderPassResult result;
    result.initialized = co_await service.initialize();
    if (!result.initialized) {
        result.error = service.lastInitializeError();
        co_return result;
    }
    ReminderNotifications reminders(service);
    result.dueCount = co_await reminders.rescheduleAll(std::move(items));
    const DateTime endOfToday = DateTime::local(Clock::today(), DateTime::kMicrosPerDay - 1);
    result.shown = co_await notifier.deliverScheduledUntil(endOfToday);
    co_return result;
}
