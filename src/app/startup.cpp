#include "app/startup.h"

#include "app/app_context.h"
#include "app/auth_lock.h"
#include "app/command_line.h"
#include "app/first_frame.h"
#include "app/kavrel_app.h"
#include "app/notification_privacy.h"
#include "app/service_dashboard_sync.h"
#include "app/window_request.h"
#include "core/theme/theme_provider.h"
#include "core/utils/app_paths.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "data/database/sqlite_helper.h"
#include "data/repositories/payment_repository.h"
#include "platform/installed_program.h"
#include "platform/local_time_zone.h"
#include "platform/platform_services.h"
#include "platform/single_instance.h"
#include "services/app_services.h"
#include "services/default_data_service.h"
#include "services/notification_service.h"
#include "services/reminder_actions.h"
#include "services/reminder_pass.h"
#include "services/reminder_timer_service.h"
#include "services/sync_service.h"
#include "services/update_service.h"
#include "ui/dashboard/dashboard_body.h"
#include "ui/main_window/home_dashboard_screen.h"
#include "ui/settings/settings_backup_screen.h"
#include "ui/transfer/transfer_commands.h"
#include "ui/update/update_presenter.h"
#include "ui/widgets/qt_file_dialogs.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QTranslator>

#include <QCoroSignal>

#include <memory>
#include <optional>
#include <sqlite3.h>
#include <utility>

namespace {

// Carries the outcome of work that may finish before anyone waits for it.
class Outcome : public QObject {
    Q_OBJECT

public:
    void finish(bool value) {
        if (result)
            return;
        result = value;
        Q_EMIT finished(value);
    }
    std::optional<bool> result;

Q_SIGNALS:
    void finished(bool value);
};

QString describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return errorText(e);
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// Runs `work` to its end in the background; its result lands in `outcome`.
QCoro::Task<> runInto(std::function<QCoro::Task<bool>()> work, std::shared_ptr<Outcome> outcome,
                      QString errorContext) {
    bool value = false;
    std::exception_ptr failure;
    try {
        value = co_await work();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logDiagnostic(errorContext, describe(failure));
    outcome->finish(failure ? false : value);
}

// Waits for `outcome` at most `timeout`; nullopt on time-out.
QCoro::Task<std::optional<bool>> waitFor(std::shared_ptr<Outcome> outcome,
                                         std::chrono::milliseconds timeout) {
    if (outcome->result)
        co_return outcome->result;
    auto answer = co_await qCoro(outcome.get(), &Outcome::finished, timeout);
    if (answer)
        co_return *answer;
    co_return std::nullopt;
}

QCoro::Task<> initializeNotifications(std::function<QCoro::Task<>()> initialize) {
    const QString context = QStringLiteral("NotificationService init error");
    auto outcome = std::make_shared<Outcome>();
    runInto(
        [initialize]() -> QCoro::Task<bool> {
            co_await initialize();
            co_return true;
        },
        outcome, context);
    const auto done = co_await waitFor(outcome, Startup::kNotificationTimeout);
    if (!done)
        logDiagnostic(context, QStringLiteral("timeout after 4 s"));
}

QCoro::Task<> initializeSync(std::function<QCoro::Task<>()> initialize) {
    try {
        co_await initialize();
    } catch (...) {
        logDiagnostic(QStringLiteral("SyncService init error"), describe(std::current_exception()));
    }
}

void guarded(const std::function<void()>& step, const QString& context) {
    if (!step)
        return;
    try {
        step();
    } catch (...) {
        logDiagnostic(context, describe(std::current_exception()));
    }
}

// Coroutines over plain pointers: a coroutine lambda's captures would not outlive its frame.
QCoro::Task<> initializeNotificationService(NotificationService* service) {
    co_await service->initialize();
}

QCoro::Task<> initializeSyncService(SyncService* service) {
    co_await service->initialize();
}

// Loads the SQLite library once so that the first real open pays nothing extra.
void prepareDatabaseEngine() {
    sqlite3* probe = nullptr;
    if (sqlite3_open(":memory:", &probe) == SQLITE_OK)
        sqlite3_close(probe);
}

// Turkish for the program's formatting and for Qt's own dialogs and menus.
void installTurkishLocale(QApplication& app) {
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        logDiagnostic(QStringLiteral("DateFormatting init error"),
                      QStringLiteral("qtbase_tr translation not found"));
}

// `kavrel --remind`: one reminder pass without a window (the autostart entry at login); it
// stays a while to answer the buttons of its notifications.
int runReminderPassOnly(int argc, char** argv) {
    std::unique_ptr<QCoreApplication> app = Platform::notifierNeedsWidgets()
                                                ? std::make_unique<QApplication>(argc, argv)
                                                : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kavrel"));
    // The open window shows the reminders itself.
    if (SingleInstance::isRunning(AppPaths::databasePath()))
        return 0;
    AppServicesSetup setup = AppServicesSetup::forDataFolder(Platform::headless());
    setup.oneShot = true;
    AppServices services(std::move(setup));
    services.reminderActions().setPlanOpener([](const QString& itemId) {
        startWindowOnPlan(QCoreApplication::applicationFilePath(), itemId);
    });
    try {
        const ReminderPassResult result = QCoro::waitFor(runReminderPass(services));
        if (!result.initialized) {
            logDiagnostic(QStringLiteral("Reminder pass error"), result.error);
            return 1;
        }
        QCoro::waitFor(answerReminderClicks(services));
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("Reminder pass error"), errorText(error));
        return 1;
    }
    return 0;
}

} // namespace

namespace Startup {

QCoro::Task<bool> checkSecurityRequired(std::function<QCoro::Task<bool>()> check,
                                        std::chrono::milliseconds timeout) {
    if (!check)
        co_return false;
    auto outcome = std::make_shared<Outcome>();
    runInto(std::move(check), outcome, QStringLiteral("AuthService check error"));
    const auto answer = co_await waitFor(outcome, timeout);
    co_return answer.value_or(false);
}

void startBackgroundTasks(const StartupHooks& hooks) {
    if (hooks.initializeNotifications) {
        QTimer::singleShot(kNotificationDelay, qApp, [initialize = hooks.initializeNotifications] {
            initializeNotifications(initialize);
        });
    }
}

void startAfterFirstFrame(QWidget& window, const StartupHooks& hooks) {
    runAfterFirstFrame(
        window,
        [seed = hooks.seedDefaultData, load = hooks.initializeRepository,
         watch = hooks.startSystemWatchers, sync = hooks.initializeSync] {
            guarded(seed, QStringLiteral("DefaultDataService seed error"));
            guarded(load, QStringLiteral("PaymentRepository init error"));
            guarded(watch, QStringLiteral("Platform watchers error"));
            if (sync)
                initializeSync(sync);
        },
        kFirstFrameWait);
}

} // namespace Startup

namespace {

// Requests for the window (a notification click, a second start) that may come before it
// exists.
class WindowRequests {
public:
    void setWindow(KavrelApp* window) {
        m_window = window;
        if (m_waiting && m_window)
            m_window->openPlan(std::exchange(m_waiting, std::nullopt)->planId);
    }
    void handle(const WindowRequest& request) {
        if (m_window)
            m_window->openPlan(request.planId);
        else
            m_waiting = request;
    }

private:
    QPointer<KavrelApp> m_window;
    std::optional<WindowRequest> m_waiting;
};

QCoro::Task<> start(AppContext& context, StartupHooks hooks, std::unique_ptr<KavrelApp>& root,
                    WindowRequests& requests, NotificationPrivacy& privacy) {
    const bool securityRequired = co_await Startup::checkSecurityRequired(hooks.isSecurityRequired);
    Startup::startBackgroundTasks(hooks);

    root = std::make_unique<KavrelApp>(context, securityRequired);
    privacy.follow(*root);
    // 1280 x 720 logical pixels at (10, 10); Qt scales them by the monitor's DPI.
    root->setGeometry(10, 10, 1280, 720);
    Startup::startAfterFirstFrame(*root, hooks);
    root->show();
    context.systemAppearance.applyTitleBarTheme(root->windowHandle());
    requests.setWindow(root.get());
}

} // namespace

int runKavrel(int argc, char** argv) {
    pinLocalTimeZone();
    const KavrelCommandLine::Request commandLine = KavrelCommandLine::read(argc, argv);
    if (commandLine.exitCode)
        return *commandLine.exitCode;
    if (commandLine.remind)
        return runReminderPassOnly(argc, argv);
    QApplication app(argc, argv);
    // Qt has taken its own options out; what is left must be ours.
    if (const std::optional<int> refused =
            KavrelCommandLine::refuseUnknown(QCoreApplication::arguments()))
        return *refused;
    QApplication::setApplicationName(QStringLiteral("kavrel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kavrel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.tessar.kavrel"));

    // One window per data folder: a second start hands its request over and ends here.
    const WindowRequest request = WindowRequest::fromArguments(QApplication::arguments());
    SingleInstance instance(AppPaths::databasePath());
    if (instance.start(request.encode()) == SingleInstance::Start::handedOver)
        return 0;
    WindowRequests requests;
    if (!request.planId.isEmpty())
        requests.handle(request);
    QObject::connect(&instance, &SingleInstance::requestReceived, &instance,
                     [&requests](const QByteArray& line) {
                         if (const std::optional<WindowRequest> received =
                                 WindowRequest::decode(line))
                             requests.handle(*received);
                     });

    installTurkishLocale(app);

    prepareDatabaseEngine();
    QtFileDialogs fileDialogs;
    AppServicesSetup setup = AppServicesSetup::forDataFolder(Platform::desktop());
    setup.fileDialogs = &fileDialogs;
    AppServices services(std::move(setup));
    // Before the first load, so that nothing another process commits from now on is missed.
    services.watchExternalChanges();
    services.reminderActions().setPlanOpener(
        [&requests](const QString& itemId) { requests.handle(WindowRequest{itemId}); });

    ThemeProvider theme(services.settings());
    // The system theme colours the first frame: ask for it now, the rest after that frame.
    if (theme.themeMode() == AppThemeMode::system)
        services.platform().appearance->start();
    AuthLock lock(services.auth());
    UpdateService& updates = services.updates();
    ServiceDashboardSync dashboardSync(services.cloudAuth(), services.sync());
    TransferCommands transfer(services.backup(), fileDialogs, services.repository(),
                              services.cloudAuth(), services.sync());
    AppContext context{services.settings(),
                       services.store(),
                       theme,
                       services.repository(),
                       *services.platform().appearance,
                       &lock,
                       {}};
    ReminderTimerService& reminderTimer = services.reminderTimer();
    context.setUpMainScreen = [&](HomeDashboardScreen& home) {
        home.dashboardBody()->setSync(&dashboardSync);
        home.dashboardBody()->setTransferActions(transfer.actionsFor(home.dashboardBody()));
        home.setTabFactory(HomeDashboardScreen::settingsTab, [&] {
            return new SettingsBackupScreen(
                {theme, services.repository(), services.backup(), fileDialogs, services.cloudAuth(),
                 services.sync(), services.auth(), services.notifications(),
                 AppConfig::websiteUrl(),
                 [&updates](QWidget* screen) { checkForUpdatesFrom(screen, updates); },
                 &reminderTimer, &services.calendarFile()});
        });
        connectUpdates(home, updates);
    };

    StartupHooks hooks;
    hooks.isSecurityRequired = [&lock] { return lock.isSecurityRequired(); };
    hooks.initializeNotifications = [service = &services.notifications()] {
        return initializeNotificationService(service);
    };
    hooks.startSystemWatchers = [&services] { services.platform().startWatching(); };
    hooks.initializeSync = [service = &services.sync()] { return initializeSyncService(service); };
    hooks.seedDefaultData = [&services] { services.defaultData().seedDefaultDataIfEmpty(); };
    // Read on a thread of its own: the loading page is painted and stays live meanwhile.
    hooks.initializeRepository = [&services] { services.repository().initializeInBackground(); };

    // Reminders while closed: switched on once, for the installed program only (a build tree's
    // program must not leave timers behind that start another one).
    if (isInstalledProgram()) {
        QTimer::singleShot(Startup::kNotificationDelay, &reminderTimer,
                           [&reminderTimer] { reminderTimer.setUpOnFirstStart(); });
    }

    // Before anything is scheduled: nothing names a bill before the window says it may.
    NotificationPrivacy privacy(services.notifications(), services.settings());
    std::unique_ptr<KavrelApp> root;
    start(context, hooks, root, requests, privacy);
    const int code = QApplication::exec();
    root.reset();
    // The buttons of the reminders still on screen have nobody to answer them from now on.
    QCoro::waitFor(services.notifications().withdrawActions());
    return code;
}

#include "startup.moc"
