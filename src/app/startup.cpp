#include "app/startup.h"

#include "app/app_context.h"
#include "app/auth_lock.h"
#include "app/kavrel_app.h"
#include "app/service_dashboard_sync.h"
#include "core/config/app_config.h"
#include "core/theme/theme_provider.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "data/repositories/payment_repository.h"
#include "platform/local_time_zone.h"
#include "platform/platform_services.h"
#include "services/app_services.h"
#include "services/default_data_service.h"
#include "services/notification_service.h"
#include "services/sync_service.h"
#include "ui/screens/dashboard_body.h"
#include "ui/screens/home_dashboard_screen.h"
#include "ui/screens/transfer_commands.h"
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
    service->initialize();
    co_return;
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
    if (hooks.initializeSync)
        initializeSync(hooks.initializeSync);
    // Seeding and loading run after the first screen is up; the repository's loading flag
    // covers the gap.
    QTimer::singleShot(0, qApp, [seed = hooks.seedDefaultData, load = hooks.initializeRepository] {
        guarded(seed, QStringLiteral("DefaultDataService seed error"));
        guarded(load, QStringLiteral("PaymentRepository init error"));
    });
}

} // namespace Startup

namespace {

QCoro::Task<> start(AppContext& context, StartupHooks hooks, std::unique_ptr<KavrelApp>& root) {
    const bool securityRequired = co_await Startup::checkSecurityRequired(hooks.isSecurityRequired);
    Startup::startBackgroundTasks(hooks);

    root = std::make_unique<KavrelApp>(context, securityRequired);
    // 1280 x 720 logical pixels at (10, 10); Qt scales them by the monitor's DPI.
    root->setGeometry(10, 10, 1280, 720);
    root->show();
    context.systemAppearance.applyTitleBarTheme(root->windowHandle());
}

} // namespace

int runKavrel(int argc, char** argv) {
    pinLocalTimeZone();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kavrel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tessar Orvanta Pro"));
    installTurkishLocale(app);

    prepareDatabaseEngine();
    QtFileDialogs fileDialogs;
    AppServicesSetup setup = AppServicesSetup::forDataFolder(Platform::desktop());
    setup.fileDialogs = &fileDialogs;
    AppServices services(std::move(setup));
    // Before the first load, so that nothing another process commits from now on is missed.
    services.watchExternalChanges();

    ThemeProvider theme(services.settings());
    AuthLock lock(services.auth());
    ServiceDashboardSync dashboardSync(services.cloudAuth(), services.sync());
    TransferCommands transfer(services.backup(), fileDialogs, services.repository(),
                              services.cloudAuth(), services.sync(),
                              AppConfig::defaultAdminEmail());
    AppContext context{services.settings(),
                       services.store(),
                       theme,
                       services.repository(),
                       *services.platform().appearance,
                       &lock,
                       {}};
    context.setUpMainScreen = [&](HomeDashboardScreen& home) {
        home.dashboardBody()->setSync(&dashboardSync);
        home.dashboardBody()->setTransferActions(transfer.actionsFor(home.dashboardBody()));
    };

    StartupHooks hooks;
    hooks.isSecurityRequired = [&lock] { return lock.isSecurityRequired(); };
    hooks.initializeNotifications = [service = &services.notifications()] {
        return initializeNotificationService(service);
    };
    hooks.initializeSync = [service = &services.sync()] { return initializeSyncService(service); };
    hooks.seedDefaultData = [&services] { services.defaultData().seedDefaultDataIfEmpty(); };
    hooks.initializeRepository = [&services] { services.repository().initialize(); };

    std::unique_ptr<KavrelApp> root;
    start(context, hooks, root);
    const int code = QApplication::exec();
    root.reset();
    return code;
}

#include "startup.moc"
