#pragma once

#include "platform/reminder_timer.h"

// An XDG autostart entry ("~/.config/autostart") that runs one tray-less "kavrel --remind"
// pass at every login: reminders reach a user whose session has no systemd user manager,
// though only once a day at login rather than at 09:30.
class AutostartReminderTimer final : public ReminderTimer {
public:
    static constexpr const char* kFileName = "com.tessar.kavrel-remind.desktop";

    // `folder`: the autostart folder; empty: the user's.
    explicit AutostartReminderTimer(QString folder = {});

    QString entryPath() const;
    QCoro::Task<bool> isAvailable() override;
    QCoro::Task<bool> isEnabled() override;
    QCoro::Task<> setEnabled(bool enabled) override;

private:
    QString m_folder;
};
