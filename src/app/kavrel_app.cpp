/*
 * Keeps a single root screen in a ScreenStack and switches it between the lock screen and a
 * freshly built HomeDashboardScreen through showHome(). Application-state changes feed the lock's
 * background bookkeeping and may call lock(), which rejects open dialogs and shows the lock screen
 * again. A plan to open waits in m_pendingPlan. openPendingPlan() retries it when a main screen
 * appears, when the repository signals a change, or when openPlan() is called, until the plans
 * have loaded.
 */
#include "app/kavrel_app.h"

#include "app/app_lock.h"
#include "core/theme/theme_provider.h"
#include "data/repositories/payment_repository.h"
#include "platform/system_appearance.h"
#include "ui/main_window/home_dashboard_screen.h"
#include "ui/style/snack.h"
#include "ui/style/theme_applier.h"
#include "ui/widgets/screen_stack.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QVBoxLayout>

#include <utility>

KavrelApp::KavrelApp(AppContext& context, bool securityRequired, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_securityRequired(securityRequired)
    , m_authenticated(!securityRequired || !context.lock) {
    setObjectName(QStringLiteral("kavrelApp"));
    setWindowTitle(kWindowTitle);
    m_themeApplier = new ThemeApplier(context.theme, this);
    m_themeApplier->setAnimatedWindow(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new ScreenStack(this);
    layout->addWidget(m_stack);

    // Seeded before the first screen is built; the connection below keeps the theme and the title
    // bar in step afterwards.
    context.theme.setSystemPrefersDark(context.systemAppearance.prefersDark());
    connect(&context.systemAppearance, &SystemAppearance::changed, this, [this] {
        m_context.theme.setSystemPrefersDark(m_context.systemAppearance.prefersDark());
        m_context.systemAppearance.applyTitleBarTheme(windowHandle());
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            &KavrelApp::handleApplicationState);
    connect(&context.repository, &PaymentRepository::changed, this, [this] {
        // Changes during a load are ignored. m_loadSeen is set only when a finished load left
        // items or an error, which lets openPendingPlan() tell a missing plan from one that has
        // not loaded yet.
        if (m_context.repository.isLoading())
            return;
        if (!m_context.repository.items().isEmpty() || !m_context.repository.loadError().isEmpty())
            m_loadSeen = true;
        openPendingPlan();
    });
    showHome();
}

KavrelApp::~KavrelApp() = default;

HomeDashboardScreen* KavrelApp::mainScreen() const {
    return m_authenticated ? qobject_cast<HomeDashboardScreen*>(m_stack->root()) : nullptr;
}

void KavrelApp::showHome() {
    if (!m_authenticated && m_context.lock) {
        // The callback marks the user as authenticated and calls showHome() again, so a new main
        // screen replaces the lock screen.
        m_stack->setRoot(m_context.lock->createLockScreen([this] {
            m_authenticated = true;
            showHome();
        }));
        Q_EMIT lockShown();
        return;
    }
    // Built inside the stack: moving a built screen into it would restyle every widget again.
    auto* home =
        new HomeDashboardScreen(m_context.theme, m_context.repository, m_context.settings, m_stack);
    if (m_context.setUpMainScreen)
        m_context.setUpMainScreen(*home);
    m_stack->setRoot(home);
    Q_EMIT mainScreenShown(home);
    // A plan asked for while locked, or before this screen existed, is tried now.
    openPendingPlan();
}

void KavrelApp::bringToFront() {
    // Clears only the minimised bit, so a maximised or full-screen state is kept.
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void KavrelApp::openPlan(const QString& itemId) {
    bringToFront();
    // An empty id only raises the window; a new id replaces any plan that is still pending.
    if (itemId.isEmpty())
        return;
    m_pendingPlan = itemId;
    openPendingPlan();
}

void KavrelApp::openPendingPlan() {
    HomeDashboardScreen* home = mainScreen();
    if (!m_pendingPlan || !home || m_context.repository.isLoading())
        return;
    // Example: if the id is not found, items is empty and no load has finished, the id is kept for
    // later; once a load has finished, a missing plan is dropped with a warning snack.
    const bool loaded = m_loadSeen || !m_context.repository.items().isEmpty();
    if (!m_context.repository.findItem(*m_pendingPlan) && !loaded)
        return; // the plans are still to come
    const QString itemId = *std::exchange(m_pendingPlan, std::nullopt);
    if (!home->openPaymentDetail(itemId))
        Snack::show(home, QStringLiteral("Ödeme planı bulunamadı."), SnackKind::warning);
}

void KavrelApp::handleApplicationState(Qt::ApplicationState state) {
    if (!m_context.lock)
        return;
    switch (state) {
    case Qt::ApplicationInactive:
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
        m_context.lock->recordBackgroundTimestamp();
        break;
    case Qt::ApplicationActive:
        // Only a window that is past the lock can be locked again; while the lock screen is up,
        // coming back changes nothing.
        if (m_authenticated && m_context.lock->shouldLockOnResume())
            lock();
        break;
    }
}

void KavrelApp::lock() {
    // Dialogs opened over the screens go first; the screens go with the old root.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            dialog->done(QDialog::Rejected);
    }
    m_authenticated = false;
    showHome();
}
