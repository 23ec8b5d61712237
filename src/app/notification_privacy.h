#pragma once

#include <QObject>
#include <QPointer>

class HomeDashboardScreen;
class KavrelApp;
class NotificationService;
class SettingsStore;

// What the desktop's notifications may say follows the window: nothing before the licence is
// accepted, only how many reminders there are while the lock screen is up.
class NotificationPrivacy : public QObject {
    Q_OBJECT
public:
    // Withholds every notification until a window is followed.
    NotificationPrivacy(NotificationService& notifications, SettingsStore& settings);

    void follow(KavrelApp& window);

private:
    void followMainScreen(HomeDashboardScreen* home);
    void update();

    NotificationService& m_notifications;
    SettingsStore& m_settings;
    QPointer<KavrelApp> m_window;
};
