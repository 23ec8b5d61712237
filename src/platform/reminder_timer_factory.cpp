#include "platform/reminder_timer.h"

#include <QtGlobal>

#if defined(Q_OS_LINUX)
#include "platform/linux/autostart_reminder_timer.h"
#include "platform/linux/systemd_reminder_timer.h"
#endif

ReminderTimers createReminderTimers() {
#if defined(Q_OS_LINUX)
    return {std::make_unique<SystemdReminderTimer>(), std::make_unique<AutostartReminderTimer>()};
#else
    return {};
#endif
}
