#pragma once

#include "platform/reminder_timer.h"

// The user's systemd manager (org.freedesktop.systemd1 on the session bus) enables and starts
// the installed "kavrel-remind.timer"; no shell is involved.
class SystemdReminderTimer final : public ReminderTimer {
public:
    static constexpr const char* kTimerUnit = "kavrel-remind.timer";

    QCoro::Task<bool> isAvailable() override;
    QCoro::Task<bool> isEnabled() override;
    QCoro::Task<> setEnabled(bool enabled) override;
};
