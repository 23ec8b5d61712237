#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

class ReminderTimer;
class SettingsStore;

// Reminders while the program is closed: keeps the session's daily reminder pass (the systemd
// user timer, else an autostart entry) in step with the user's choice. The settings screen's
// switch reads isEnabled() and calls setEnabled(); start-up calls setUpOnFirstStart().
class ReminderTimerService final : public QObject {
    Q_OBJECT

public:
    enum class Mechanism { none, systemdTimer, autostart };

    // `preferred` and `fallback` may be null (a platform without them).
    ReminderTimerService(SettingsStore& settings, ReminderTimer* preferred, ReminderTimer* fallback,
                         QObject* parent = nullptr);

    // The user's choice (the switch's position).
    bool isEnabled() const;
    // Turns the daily pass on (the best available way) or off (every way). Stores the choice
    // either way; answers the reason for the user when the session refused.
    QCoro::Task<std::optional<QString>> setEnabled(bool enabled);
    // Once per user: turns the pass on unless the user has turned it off. Failures are
    // diagnostic lines; a later start tries again.
    QCoro::Task<> setUpOnFirstStart();
    // The way that runs the pass now, as far as the session says.
    QCoro::Task<Mechanism> activeMechanism();

Q_SIGNALS:
    void changed();

private:
    SettingsStore& m_settings;
    ReminderTimer* m_preferred;
    ReminderTimer* m_fallback;
};
