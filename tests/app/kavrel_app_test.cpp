/*
 * Tests the desktop program's start-up and its root window. Startup::checkSecurityRequired is fed
 * lock checks that answer late, throw or are absent. The background hooks are checked to wait for
 * the first painted frame and to run once, in order. KavrelApp is built over TestServices with a
 * FakeLock that records what the app asks of it. A test steers locking through the FakeLock and
 * then authenticates by calling back. Diagnostics are captured through setDiagnosticSink, which is
 * reset before the lines are compared.
 */
#include "app/app_lock.h"
#include "app/first_frame.h"
#include "app/kavrel_app.h"
#include "app/startup.h"
#include "core/config/setting_keys.h"
#include "core/theme/theme_provider.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/settings_store.h"
#include "data/repositories/payment_repository.h"
#include "platform/system_appearance.h"
#include "support/test_services.h"
#include "support/waits.h"
#include "ui/main_window/home_dashboard_screen.h"
#include "ui/widgets/eula_dialog.h"
#include "ui/widgets/screen_stack.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <QCoroTimer>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Runs the event loop until `task` is done.
template <typename T> T await(QCoro::Task<T> task) {
    return QCoro::waitFor(std::move(task));
}

// Answers `answer` after `delay`, giving the start-up check a lock check of a chosen speed.
QCoro::Task<bool> slowAnswer(std::chrono::milliseconds delay, bool answer) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(delay);
    co_await timer;
    co_return answer;
}

TEST(Startup, lockCheckSlowerThanOneSecondCountsAsNoLock) {
    QElapsedTimer clock;
    clock.start();
    const bool required =
        await(Startup::checkSecurityRequired([] { return slowAnswer(1500ms, true); }));
    EXPECT_FALSE(required);
    // The check gives up at about one second: 950 ms allows timer slack, and below 1400 ms proves
    // it did not wait for the 1500 ms answer.
    EXPECT_GE(clock.elapsed(), 950);
    EXPECT_LT(clock.elapsed(), 1400);
}

TEST(Startup, lockCheckAnswersAndFailures) {
    EXPECT_TRUE(await(Startup::checkSecurityRequired([] { return slowAnswer(10ms, true); })));
    // An empty callable counts as no lock.
    EXPECT_FALSE(await(Startup::checkSecurityRequired({})));

    QStringList lines;
    setDiagnosticSink([&lines](const QString& line) { lines.append(line); });
    // A check that throws counts as no lock, and its message is logged once with the AuthService
    // prefix.
    const bool required = await(Startup::checkSecurityRequired([]() -> QCoro::Task<bool> {
        throw std::runtime_error("settings unreadable");
        co_return true;
    }));
    setDiagnosticSink(nullptr);
    EXPECT_FALSE(required);
    EXPECT_EQ(lines, QStringList{QStringLiteral("AuthService check error: settings unreadable")});
}

TEST(Startup, backgroundWorkWaitsForTheFirstFrameAndASeedFailureStillLoads) {
    QStringList steps;
    QStringList lines;
    setDiagnosticSink([&lines](const QString& line) { lines.append(line); });
    StartupHooks hooks;
    // The seed step throws; the other three steps must still run, and the error becomes one
    // diagnostic line.
    hooks.seedDefaultData = [] { throw std::runtime_error("disk full"); };
    hooks.initializeRepository = [&steps] { steps.append(QStringLiteral("load")); };
    hooks.startSystemWatchers = [&steps] { steps.append(QStringLiteral("watchers")); };
    hooks.initializeSync = [&steps]() -> QCoro::Task<> {
        steps.append(QStringLiteral("sync"));
        co_return;
    };
    QWidget window;
    // An opaque child covering the window: the window itself may never get a paint event.
    auto* body = new QWidget(&window);
    body->setAutoFillBackground(true);
    window.resize(200, 100);
    body->resize(200, 100);
    // Both starts are requested before the window is shown; the processEvents turn shows neither
    // runs anything before a frame is painted.
    Startup::startAfterFirstFrame(window, hooks);
    Startup::startBackgroundTasks(hooks);
    QApplication::processEvents();
    EXPECT_TRUE(steps.isEmpty()) << "nothing before the window is painted";

    window.show();
    // The remaining steps must run in the order load, watchers, sync.
    EXPECT_TRUE(waits::until([&steps] { return steps.size() == 3; }));
    EXPECT_EQ(steps, (QStringList{QStringLiteral("load"), QStringLiteral("watchers"),
                                  QStringLiteral("sync")}));
    // A paint after the start runs nothing again: what a paint starts runs on the next turn.
    body->repaint();
    // A zero-delay timer queued after the repaint fires only after whatever that paint queued, so
    // a second run would have shown up by then.
    bool turned = false;
    QTimer::singleShot(0, &window, [&turned] { turned = true; });
    ASSERT_TRUE(waits::until([&turned] { return turned; }));
    EXPECT_EQ(steps.size(), 3) << "once only";
    setDiagnosticSink(nullptr);
    EXPECT_EQ(lines, QStringList{QStringLiteral("DefaultDataService seed error: disk full")});
}

TEST(Startup, aWindowThatNeverPaintsStillGetsItsWorkDone) {
    QWidget hidden;
    int runs = 0;
    // The hidden window never paints, so the single run must come from the 30 ms delay.
    runAfterFirstFrame(
        hidden, [&runs] { ++runs; }, 30ms);
    ASSERT_TRUE(waits::until([&runs] { return runs == 1; }));
    // Gives any remaining timers up to 60 ms, after which the work must still have run only once.
    ASSERT_TRUE(waits::timersDueWithin(60ms));
    EXPECT_EQ(runs, 1);
}

// Lock double that always requires security, counts background timestamps, lets the test choose
// whether a resume locks, and keeps the unlock callback so the test can authenticate.
class FakeLock : public AppLock {
public:
    QCoro::Task<bool> isSecurityRequired() override { co_return true; }
    void recordBackgroundTimestamp() override { ++backgroundRecords; }
    bool shouldLockOnResume() override { return lockOnResume; }
    // Tests recognise the lock screen at the root of the screen stack by this object name.
    QWidget* createLockScreen(std::function<void()> onAuthenticated) override {
        auto* screen = new QWidget;
        screen->setObjectName(QStringLiteral("lockScreen"));
        unlock = std::move(onAuthenticated);
        return screen;
    }

    int backgroundRecords = 0;
    bool lockOnResume = false;
    std::function<void()> unlock;
};

class KavrelAppTest : public ::testing::Test {
protected:
    // The licence is marked accepted before any KavrelApp is built.
    KavrelAppTest() { settings.setBool(SettingKeys::eulaAccepted.key(), true); }

    TestServices services;
    SettingsStore& settings = services->settings();
    // The unavailable platform's appearance is the fixed one the test switches.
    FixedSystemAppearance& appearance =
        static_cast<FixedSystemAppearance&>(*services->platform().appearance);
    ThemeProvider theme{settings};
    FakeLock fakeLock;
    // Members are built in declaration order, so the context can use settings, theme, appearance
    // and fakeLock above it.
    AppContext context{settings,   services->store(), theme, services->repository(),
                       appearance, &fakeLock,         {}};
};

TEST_F(KavrelAppTest, noLockShowsTheMainWindowAndStillRecordsBackgroundTime) {
    int setUps = 0;
    context.setUpMainScreen = [&setUps](HomeDashboardScreen&) { ++setUps; };
    // Built with false, the app starts unlocked, so the main screen exists at once and
    // setUpMainScreen runs exactly once.
    KavrelApp root(context, false);
    EXPECT_TRUE(root.isAuthenticated());
    ASSERT_NE(root.mainScreen(), nullptr);
    EXPECT_EQ(setUps, 1);
    EXPECT_EQ(root.windowTitle(), QStringLiteral("kavrel"));

    // Going inactive records the background time once; returning does not lock because
    // lockOnResume is false.
    root.handleApplicationState(Qt::ApplicationInactive);
    root.handleApplicationState(Qt::ApplicationActive);
    EXPECT_EQ(fakeLock.backgroundRecords, 1);
    EXPECT_NE(root.mainScreen(), nullptr);
}

TEST_F(KavrelAppTest, lockScreenFirstThenMainWindowAfterUnlock) {
    KavrelApp root(context, true);
    EXPECT_FALSE(root.isAuthenticated());
    EXPECT_EQ(root.screens()->root()->objectName(), QStringLiteral("lockScreen"));
    EXPECT_EQ(root.mainScreen(), nullptr);
    ASSERT_TRUE(fakeLock.unlock);
    fakeLock.unlock();
    EXPECT_TRUE(root.isAuthenticated());
    EXPECT_NE(root.mainScreen(), nullptr);
}

TEST_F(KavrelAppTest, resumeWithLockDueClosesWhatWasOpenOnTop) {
    KavrelApp root(context, false);
    root.show();
    root.mainScreen()->openHelp();
    EXPECT_EQ(root.screens()->depth(), 2);
    // A dialog owned by the root window checks that locking also closes windows open above it.
    QDialog dialog(&root);
    dialog.show();

    // Hidden and then active with lockOnResume set: the app drops to the lock screen, and only
    // that screen is left on the stack.
    root.handleApplicationState(Qt::ApplicationHidden);
    fakeLock.lockOnResume = true;
    root.handleApplicationState(Qt::ApplicationActive);
    EXPECT_FALSE(root.isAuthenticated());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(root.screens()->depth(), 1);
    EXPECT_EQ(root.screens()->root()->objectName(), QStringLiteral("lockScreen"));

    fakeLock.lockOnResume = false;
    fakeLock.unlock();
    // A new main window starts on the first tab.
    ASSERT_NE(root.mainScreen(), nullptr);
    EXPECT_EQ(root.mainScreen()->selectedTabIndex(), 0);
}

TEST_F(KavrelAppTest, systemModeFollowsTheDesktopPreference) {
    KavrelApp root(context, false);
    theme.setThemeMode(AppThemeMode::system);
    EXPECT_FALSE(theme.isDark());
    appearance.setPrefersDark(true);
    EXPECT_TRUE(theme.isDark());
    // The application-wide palette, not only the provider, must switch to the dark window colour.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgb(), 0xFF09090Bu);
}

} // namespace
