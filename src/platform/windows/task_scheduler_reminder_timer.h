#pragma once

#include "platform/reminder_timer.h"

// A task of the user's Task Scheduler that runs "kavrel.exe --remind" every day at 09:30, and
// at the next logon when that moment was missed; the Windows counterpart of the systemd
// timer. Registered through the Task Scheduler's COM interface, so that no command line is
// built from the program's path.
class TaskSchedulerReminderTimer final : public ReminderTimer {
public:
    static constexpr const wchar_t* kTaskName = L"Kavrel Hatırlatma";

    QCoro::Task<bool> isAvailable() override;
    QCoro::Task<bool> isEnabled() override;
    QCoro::Task<> setEnabled(bool enabled) override;
};
