/*
 * Maps the followed window's state to a notification disclosure level. update() recomputes it
 * whenever the lock screen or a main screen is shown, and at each main screen's first frame.
 */
#include "app/notification_privacy.h"

#include "app/kavrel_app.h"
#include "core/config/setting_keys.h"
#include "core/utils/settings_store.h"
#include "services/notification_service.h"
#include "ui/main_window/home_dashboard_screen.h"

NotificationPrivacy::NotificationPrivacy(NotificationService& notifications,
                                         SettingsStore& settings)
    : m_notifications(notifications)
    , m_settings(settings) {
    // Set to withheld on construction, so nothing scheduled before follow() discloses more.
    m_notifications.setDisclosure(NotificationDisclosure::withheld);
}

void NotificationPrivacy::follow(KavrelApp& window) {
    m_window = &window;
    connect(&window, &KavrelApp::lockShown, this, &NotificationPrivacy::update);
    connect(&window, &KavrelApp::mainScreenShown, this, &NotificationPrivacy::followMainScreen);
    // The window shows its first screen while it is built.
    if (HomeDashboardScreen* home = window.mainScreen())
        followMainScreen(home);
    update();
}

void NotificationPrivacy::followMainScreen(HomeDashboardScreen* home) {
    // The agreement dialog opens over the main screen's first frame.
    connect(home, &HomeDashboardScreen::firstFrameShown, this, &NotificationPrivacy::update);
    update();
}

void NotificationPrivacy::update() {
    // The order matters: an unaccepted licence or a window that is gone withholds everything, even
    // when unlocked; only after that does the lock state choose between count-only and full.
    if (!m_window || !m_settings.value(SettingKeys::eulaAccepted))
        m_notifications.setDisclosure(NotificationDisclosure::withheld);
    else if (!m_window->isAuthenticated())
        m_notifications.setDisclosure(NotificationDisclosure::countOnly);
    else
        m_notifications.setDisclosure(NotificationDisclosure::full);
}
