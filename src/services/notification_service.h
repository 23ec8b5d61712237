#pragma once

#include "core/utils/date_time.h"
#include "platform/notifier.h"
#include "services/serial_queue.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>

class SettingsStore;

enum class NotificationAlertMode { silent, vibrate, sound };

QString notificationAlertModeName(NotificationAlertMode mode);
// "silent", "vibrate" or "sound"; anything else is `sound`.
NotificationAlertMode notificationAlertModeFromName(const QString& name);

// The program's one gate to desktop notifications: keeps the alert mode and shows,
// schedules and cancels notifications by number. Nothing here fails toward the caller;
// failures become diagnostic lines. Operations take effect in the order they were called,
// also while the first of them still waits for the facility to initialise (a cancel made
// then must not be overtaken by the schedule it undoes).
class NotificationService : public QObject {
    Q_OBJECT
public:
    static constexpr int kSummaryNumber = 999001;
    static constexpr int kTestNumber = 9999;
    static inline const QString kAppName = QStringLiteral("Tessar Orvanta Pro");

    NotificationService(Notifier& notifier, SettingsStore& settings, QObject* parent = nullptr);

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

    QCoro::Task<> showNotification(int number, QString title, QString body);
    QCoro::Task<> scheduleNotification(int number, QString title, QString body, DateTime moment,
                                       QString payload);
    QCoro::Task<> scheduleVoiceAlertNotification(int number, QString installmentId,
                                                 DateTime moment);
    QCoro::Task<> cancelNotification(int number);

Q_SIGNALS:
    void initializeFinished(bool initialized);

private:
    QCoro::Task<> ensureInitialized(); // with the turn held
    void handOver(int number, const NotificationContent& content, const DateTime& at,
                  const QString& errorContext);
    bool silent() const { return m_alertMode != NotificationAlertMode::sound; }

    Notifier& m_notifier;
    SettingsStore& m_settings;
    SerialQueue m_queue{this};
    bool m_initialized = false;
    QString m_lastInitializeError;
    NotificationAlertMode m_alertMode = NotificationAlertMode::sound;
};
