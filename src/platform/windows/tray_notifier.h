#pragma once

#include "platform/notification_timetable.h"
#include "platform/notifier.h"

#include <QObject>

class QSystemTrayIcon;

// Reminders as messages of the program's icon in the notification area, which Windows 10 and
// 11 present as toast notifications. The area belongs to a widget application: without a
// QApplication (kavrelctl) initialize() fails. Like the D-Bus notifier, scheduled messages
// wait in this process and end with it.
class TrayNotifier : public QObject, public Notifier {
    Q_OBJECT
public:
    explicit TrayNotifier(QObject* parent = nullptr);
    ~TrayNotifier() override;

    QCoro::Task<NotifierResult> initialize(NotifierIdentity identity) override;
    QCoro::Task<NotifierResult> show(int number, NotificationContent content) override;
    NotifierResult schedule(int number, NotificationContent content, DateTime at) override;
    QCoro::Task<NotifierResult> cancel(int number) override;
    // Keeps the icon for a while after showing, so that a one-shot run's messages are seen.
    QCoro::Task<int> deliverScheduledUntil(DateTime limit) override;

private:
    QSystemTrayIcon* m_icon = nullptr;
    NotifierIdentity m_identity;
    QString m_unavailableReason;
    NotificationTimetable m_timetable;
    int m_lastShown = 0;
    QString m_lastPayload;
};
