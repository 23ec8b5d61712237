#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>

// One way for the session to run the daily reminder pass while the program is closed.
class ReminderTimer {
public:
    virtual ~ReminderTimer() = default;

    // True when this way can work on this machine now.
    virtual QCoro::Task<bool> isAvailable() = 0;
    virtual QCoro::Task<bool> isEnabled() = 0;
    // Throws std::runtime_error with the reason when the session refuses.
    virtual QCoro::Task<> setEnabled(bool enabled) = 0;
};

// The ways of this platform, best first. Linux: the systemd user timer "kavrel-remind.timer"
// (through the user manager on the session bus), then an XDG autostart entry that runs
// "kavrel --remind" at login. Windows: a Task Scheduler task that runs "kavrel.exe --remind".
// Elsewhere none: the program reminds while it runs.
struct ReminderTimers {
    std::unique_ptr<ReminderTimer> preferred;
    std::unique_ptr<ReminderTimer> fallback;
};
ReminderTimers createReminderTimers();
