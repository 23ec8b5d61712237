#pragma once

#include "app/app_context.h"

#include <QWidget>

#include <optional>

class HomeDashboardScreen;
class ScreenStack;
class ThemeApplier;

// The application root and its window: shows the lock screen or the main window, follows the
// theme, and engages the lock again when the program comes back from the background.
class KavrelApp : public QWidget {
    Q_OBJECT

public:
    static inline const QString kWindowTitle = QStringLiteral("kavrel");

    KavrelApp(AppContext& context, bool securityRequired, QWidget* parent = nullptr);
    ~KavrelApp() override;

    bool securityRequired() const { return m_securityRequired; }
    bool isAuthenticated() const { return m_authenticated; }
    ScreenStack* screens() const { return m_stack; }
    // The main window while it is shown, else null.
    HomeDashboardScreen* mainScreen() const;

    // The lifecycle handling (wired to QGuiApplication::applicationStateChanged).
    void handleApplicationState(Qt::ApplicationState state);

    // Brings the window to the front and opens the plan's detail screen, once the plans are
    // loaded and the lock is passed (an empty id: only to the front). What a notification
    // click and a second start of the program (kavrel --open-plan ID) end in.
    void openPlan(const QString& itemId);
    void bringToFront();

Q_SIGNALS:
    void mainScreenShown(HomeDashboardScreen* screen);
    // The lock screen took the window's place.
    void lockShown();

private:
    void showHome();
    void lock();
    void openPendingPlan();

    AppContext& m_context;
    bool m_securityRequired;
    bool m_authenticated;
    ScreenStack* m_stack;
    ThemeApplier* m_themeApplier;
    std::optional<QString> m_pendingPlan;
    bool m_loadSeen = false; // a load of the plans has finished since the window was made
};
