#pragma once

#include "platform/notification_timetable.h"
#include "platform/notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QObject>

// Desktop notifications through the freedesktop Notifications service on the session bus.
// The service has no notion of a later moment, so scheduled notifications wait in this
// process and are shown when their moment comes; they end with the process. Actions go out
// only where the server advertises them, and only this process hears their answers.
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
    bool supportsActions() const override;
    qsizetype openCount() const override { return m_shown.size(); }
    QCoro::Task<> withdrawActions() override;

    qsizetype scheduledCount() const { return m_timetable.size(); }

private Q_SLOTS:
    void onNotificationClosed(uint id, uint reason);
    void onActionInvoked(uint id, const QString& actionKey);

private:
    struct Shown {
        uint id = 0; // the server's
        NotificationContent content;
    };

    QCoro::Task<QDBusMessage> call(QDBusMessage message);
    QCoro::Task<NotifierResult> notify(int number, NotificationContent content, bool withActions);
    QCoro::Task<int> deliver(QList<NotificationTimetable::Entry> round);
    QHash<int, Shown>::iterator findShown(uint id);

    QDBusConnection m_bus;
    NotifierIdentity m_identity;
    bool m_ready = false;
    QString m_unavailableReason;
    bool m_listening = false;
    QStringList m_capabilities;
    NotificationTimetable m_timetable;
    QHash<int, Shown> m_shown;   // by our number, until the server reports it closed
    QList<uint> m_closedUnknown; // closes of ids not (yet) in m_shown, the latest few
};
