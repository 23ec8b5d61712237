#pragma once

#include "core/utils/date_time.h"
#include "platform/notifier.h"
#include "services/serial_queue.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

class SettingsStore;

enum class NotificationAlertMode { silent, vibrate, sound };

// What notifications may say: nothing yet (the licence is not accepted: they wait), only how
// many reminders there are (the program is locked: no titles, amounts or buttons), or all.
enum class NotificationDisclosure { withheld, countOnly, full };

QString notificationAlertModeName(NotificationAlertMode mode);
// "silent", "vibrate" or "sound"; anything else is `sound`.
NotificationAlertMode notificationAlertModeFromName(const QString& name);

// The program's one gate to desktop notifications: keeps the alert mode and shows,
// schedules and cancels notifications by number. Nothing here fails toward the caller;
// failures become diagnostic lines. Operations take effect in the order they were called,
// also while the first of them still waits for the facility to initialise (a cancel made
// then must not be overtaken by the schedule it undoes). What the user does with a
// notification comes back as signals.
class NotificationService : public QObject {
    Q_OBJECT
public:
    static constexpr int kSummaryNumber = 999001;
    static constexpr int kTestNumber = 9999;
    // The one notification shown while the program is locked.
    static constexpr int kLockedNumber = 999002;
    static inline const QString kAppName = QStringLiteral("Tessar Orvanta Pro");
    // The name the icon is installed under (the desktop entry's Icon=).
    static inline const QString kIconName = QStringLiteral("com.tessar.kavrel");
    static constexpr int kCatchUpDelaySecs = 10;

    NotificationService(Notifier& notifier, SettingsStore& settings, QObject* parent = nullptr);
    ~NotificationService() override;

    // Initialises once; a failed attempt is retried by the next use. True when initialised.
    QCoro::Task<bool> initialize();
    enum class StartOutcome { initialized, unavailable, timedOut };
    // Start-up's form: waits at most `timeout`; the initialisation itself goes on after it.
    // `timedOut` is the start-up's cue for its diagnostic line.
    QCoro::Task<StartOutcome> initializeWithin(std::chrono::milliseconds timeout);
    bool isInitialized() const { return m_initialized; }
    // Why the last initialisation failed; empty after a success.
    QString lastInitializeError() const { return m_lastInitializeError; }

    QCoro::Task<bool> requestPermissions();
    NotificationAlertMode getAlertMode();
    void setAlertMode(NotificationAlertMode mode);

    // `actions` reach the user only where the facility supports them.
    QCoro::Task<> showNotification(int number, QString title, QString body,
                                   QList<NotificationAction> actions = {}, QString payload = {});
    QCoro::Task<> scheduleNotification(int number, QString title, QString body, DateTime moment,
                                       QString payload, QList<NotificationAction> actions = {});
    QCoro::Task<> scheduleVoiceAlertNotification(int number, QString installmentId, DateTime moment,
                                                 QList<NotificationAction> actions = {});
    QCoro::Task<> cancelNotification(int number);

    // Whether notifications carry their actions: the facility supports them and this process
    // stays to answer them (setOffersActions).
    bool supportsActions() const { return m_offersActions && m_notifier.supportsActions(); }
    void setOffersActions(bool offers) { m_offersActions = offers; }
    // Shown by this process and not closed yet.
    qsizetype openCount() const { return m_notifier.openCount(); }
    // Before the process ends: the open notifications lose their buttons.
    QCoro::Task<> withdrawActions();

    // Withheld notifications are shown once disclosure allows; going from locked to open
    // closes the count notification.
    void setDisclosure(NotificationDisclosure disclosure);
    NotificationDisclosure disclosure() const { return m_disclosure; }

    // Decides what a round of notifications that came due together shows instead (the
    // reminders fold a burst into a summary); without one every notification is shown.
    using RoundFolder = std::function<QList<ScheduledNotification>(QList<ScheduledNotification>)>;
    void setRoundFolder(RoundFolder folder) { m_roundFolder = std::move(folder); }

Q_SIGNALS:
    void initializeFinished(bool initialized);
    void notificationActivated(int number, const QString& actionKey, const QString& payload);
    void notificationClosed(int number);

private:
    QCoro::Task<int> deliverRound(QList<ScheduledNotification> round);
    // Shows what disclosure allows of `round`; with the turn held. `fold`: through the round
    // folder (a round that came due together).
    QCoro::Task<int> present(QList<ScheduledNotification> round, bool fold);
    QCoro::Task<> releaseWithheld();
    QCoro::Task<> closeCount();
    // Moments that passed earlier today fire together, a little later.
    DateTime catchUpMoment(const DateTime& now);
    QCoro::Task<> ensureInitialized(); // with the turn held
    void handOver(int number, const NotificationContent& content, const DateTime& at,
                  const QString& errorContext);
    bool silent() const { return m_alertMode != NotificationAlertMode::sound; }
    QList<NotificationAction> offered(QList<NotificationAction> actions) const {
        return m_offersActions ? std::move(actions) : QList<NotificationAction>();
    }

    Notifier& m_notifier;
    SettingsStore& m_settings;
    SerialQueue m_queue{this};
    bool m_initialized = false;
    QString m_lastInitializeError;
    NotificationAlertMode m_alertMode = NotificationAlertMode::sound;
    RoundFolder m_roundFolder;
    bool m_offersActions = true;
    std::optional<DateTime> m_catchUpAt;
    NotificationDisclosure m_disclosure = NotificationDisclosure::full;
    QList<ScheduledNotification> m_withheld;
    int m_countWhileLocked = 0;
};
