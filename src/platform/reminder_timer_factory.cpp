/*
 * Chooses the reminder timers at compile time: Linux gets a preferred and a fallback way, Windows
 * a preferred one only, and other platforms neither.
 */
#include "platform/reminder_timer.h"

#include <QtGlobal>

#if defined(Q_OS_LINUX)
#include "platform/linux/autostart_reminder_timer.h"
#include "platform/linux/systemd_reminder_timer.h"
#elif defined(Q_OS_WIN)
#include "platform/windows/task_scheduler_reminder_timer.h"
#endif

ReminderTimers createReminderTimers() {
#if defined(Q_OS_LINUX)
    return {std::make_unique<SystemdReminderTimer>(), std::make_unique<AutostartReminderTimer>()};
#elif defined(Q_OS_WIN)
    return {std::make_unique<TaskSchedulerReminderTimer>(), nullptr};
#else
    return {};
#endif
}
