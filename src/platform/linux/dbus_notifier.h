#pragma once

#include "platform/notification_timetable.h"
#include "platform/notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QObject>

// Desktop notifications through the freedesktop Notifications service on the session bus.
// The service has no notion of a later moment, so scheduled notifications wait in this
// process and are shown when their moment comes; they end with the process.
class DbusNotifier : public QObject, public Notifier {
    Q_OBJECT
public:
    explicit DbusNotifier(QDBusConnection bus = QDBusConnection::sessionBus(),
                          QObject* parent = nullptr);
    ~DbusNotifier() override;

    QCoro::Task<NotifierResult> initialize(NotifierIdentity identity) override;
    QCoro::Task<NotifierResult> show(int number, NotificationContent content) override;
    NotifierResult schedule(int number, NotificationContent content, DateTime at) override;
    QCoro::Task<NotifierResult> cancel(int number) override;
    QCoro::Task<int> deliverScheduledUntil(DateTime limit) override;

    qsizetype scheduledCount() const { return m_timetable.size(); }

private Q_SLOTS:
    void onNotificationClosed(uint id, uint reason);

private:
    QCoro::Task<QDBusMessage> call(QDBusMessage message);
    QCoro::Task<> fire(NotificationTimetable::Entry entry);

    QDBusConnection m_bus;
    NotifierIdentity m_identity;
    bool m_ready = false;
    QString m_unavailableReason;
    bool m_listening = false;
    NotificationTimetable m_timetable;
    QHash<int, uint> m_shown; // our number -> the id the server gave the shown notification
};
