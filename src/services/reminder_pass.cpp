#include "services/reminder_pass.h"

#include "core/config/setting_keys.h"
#include "core/utils/app_paths.h"
#include "core/utils/clock.h"
#include "core/utils/settings_store.h"
#include "data/repositories/payment_repository.h"
#include "platform/notifier.h"
#include "services/app_services.h"
#include "services/auth_service.h"
#include "services/notification_service.h"
#include "services/reminder_notifications.h"

#include <QDir>
#include <QProcess>
#include <QTimer>

#include <qcoro/qcorotimer.h>

QCoro::Task<ReminderPassResult> runReminderPass(AppServices& services) {
    ReminderPassResult result;
    NotificationService& notifications = services.notifications();
    result.initialized = co_await notifications.initialize();
    if (!result.initialized) {
        result.error = notifications.lastInitializeError();
        co_return result;
    }
    // Nobody unlocked this process: with a lock set, the notifications only count; before
    // the licence is accepted they show nothing.
    if (!services.settings().value(SettingKeys::eulaAccepted))
        notifications.setDisclosure(NotificationDisclosure::withheld);
    else if (services.auth().isSecurityRequired())
        notifications.setDisclosure(NotificationDisclosure::countOnly);
    PaymentRepository& repository = services.repository();
    repository.reloadAfterSync();
    result.dueCount = co_await services.reminders().rescheduleAll(repository.items());
    const DateTime endOfToday = DateTime::local(Clock::today(), DateTime::kMicrosPerDay - 1);
    result.shown = co_await services.platform().notifier->deliverScheduledUntil(endOfToday);
    result.answering = notifications.disclosure() == NotificationDisclosure::full &&
                       notifications.supportsActions() && notifications.openCount() > 0;
    co_return result;
}

QCoro::Task<> answerReminderClicks(AppServices& services, std::chrono::milliseconds limit) {
    NotificationService& notifications = services.notifications();
    if (!notifications.supportsActions())
        co_return;
    // One timer ends the wait: at the limit, or at once when the last notification closes.
    // (Awaiting the close signal itself would be resumed again by a second close queued in
    // the same turn of the loop.)
    QTimer done;
    done.setSingleShot(true);
    QObject::connect(&notifications, &NotificationService::notificationClosed, &done,
                     [&notifications, &done] {
                         if (notifications.openCount() == 0)
                             done.start(0);
                     });
    done.start(limit);
    if (notifications.openCount() > 0)
        co_await done;
    co_await notifications.withdrawActions();
}

bool startWindowOnPlan(const QString& program, const QString& itemId) {
    QProcess process;
    process.setProgram(program);
    if (!itemId.isEmpty())
        process.setArguments({QStringLiteral("--open-plan"), itemId});
    // kavrelctl --data-dir: the window opens the same data.
    if (const QString dir = AppPaths::dataDirOverride(); !dir.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KAVREL_DATA_DIR"), QDir(dir).absolutePath());
        process.setProcessEnvironment(environment);
    }
    return process.startDetached();
}
