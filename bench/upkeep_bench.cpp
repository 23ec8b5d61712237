// A start over a large data set as the window makes it: the loading in the background, the
// dashboard drawn when the data arrive, then the background upkeep (renewal of the plans that
// ran out, reminder notifications scheduled). Measures when the data appear, the longest time
// the event loop did not turn (what the user feels as a frozen window), and resident memory.

#include "dataset_generator.h"

#include "core/theme/theme_provider.h"
#include "core/utils/settings_store.h"
#include "data/database/sqlite_helper.h"
#include "data/repositories/payment_repository.h"
#include "platform/notification_timetable.h"
#include "platform/notifier.h"
#include "platform/platform_services.h"
#include "services/app_services.h"
#include "ui/dashboard/dashboard_body.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>

namespace {

// Holds scheduled notifications in this process as the desktop notifiers do, and shows
// nothing.
class HeldNotifier : public Notifier {
public:
    QCoro::Task<NotifierResult> initialize(NotifierIdentity) override {
        co_return NotifierResult::success();
    }
    QCoro::Task<NotifierResult> show(int, NotificationContent) override {
        co_return NotifierResult::success();
    }
    NotifierResult schedule(int number, NotificationContent content, DateTime at) override {
        m_timetable.add(number, std::move(content), at);
        return NotifierResult::success();
    }
    QCoro::Task<NotifierResult> cancel(int number) override {
        m_timetable.remove(number);
        co_return NotifierResult::success();
    }
    qsizetype held() const { return m_timetable.size(); }

private:
    NotificationTimetable m_timetable{[](QList<ScheduledNotification>) {}};
};

double residentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// Longest gap between two turns of the event loop since start() or the last take().
class StallWatch {
public:
    StallWatch() {
        m_tick.setInterval(0);
        QObject::connect(&m_tick, &QTimer::timeout,
                         [this] { m_longest = std::max(m_longest, m_sinceTurn.restart()); });
    }
    void start() {
        m_sinceTurn.start();
        m_tick.start();
    }
    qint64 take() { return std::exchange(m_longest, 0); }

private:
    QTimer m_tick;
    QElapsedTimer m_sinceTurn;
    qint64 m_longest = 0;
};

void startUp(benchmark::State& state) {
    const int plans = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kavrel.db"));
    {
        SqliteHelper store(path);
        writePlans(store, generatePlans(plans));
    }
    for (auto _ : state) {
        const double before = residentMiB();
        auto notifier = std::make_unique<HeldNotifier>();
        HeldNotifier& held = *notifier;
        AppServicesSetup setup;
        setup.databasePath = path;
        setup.settings = std::make_unique<MemorySettingsStore>();
        setup.platform = Platform::unavailable();
        setup.platform.notifier = std::move(notifier);
        AppServices services(std::move(setup));
        ThemeProvider theme(services.settings());
        PaymentRepository& repository = services.repository();
        DashboardBody body(theme, repository);
        body.resize(1100, 900);
        body.show();

        StallWatch stalls;
        QElapsedTimer clock;
        clock.start();
        stalls.start();
        repository.initializeInBackground();
        while (repository.isLoading())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents(); // the dashboard's redraw with the data
        const qint64 dataMs = clock.elapsed();
        const double dataMiB = residentMiB();
        const qint64 loadStall = stalls.take();

        // The upkeep starts after its delay; it is over when notifications are held and
        // their number has not changed for a second (at most two minutes).
        qsizetype lastHeld = 0;
        QElapsedTimer quiet;
        quiet.start();
        while ((lastHeld == 0 || quiet.elapsed() < 1000) && clock.elapsed() < 120'000) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
            if (held.held() != lastHeld) {
                lastHeld = held.held();
                quiet.restart();
            }
        }
        state.counters["data_ms"] = double(dataMs);
        state.counters["load_stall_ms"] = double(loadStall);
        state.counters["upkeep_stall_ms"] = double(stalls.take());
        state.counters["rss_before_MiB"] = before;
        state.counters["rss_data_MiB"] = dataMiB;
        state.counters["rss_settled_MiB"] = residentMiB();
        state.counters["held_notifications"] = double(held.held());
    }
    state.SetLabel(std::to_string(plans) + " plans");
}

} // namespace

BENCHMARK(startUp)->Arg(2000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", "Europe/Istanbul");
    tzset();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
