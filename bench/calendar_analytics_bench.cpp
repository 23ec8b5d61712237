// The calendar and analytics tabs over a large data set: opening each (built, laid out and
// painted) and stepping a month or a year.

#include "bench_services.h"
#include "dataset_generator.h"

#include "core/theme/theme_provider.h"
#include "core/utils/clock.h"
#include "core/utils/settings_store.h"
#include "data/database/sqlite_helper.h"
#include "data/repositories/payment_repository.h"
#include "ui/analytics/analytics_screen.h"
#include "ui/calendar/calendar_timeline_screen.h"
#include "ui/charts/expense_charts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <memory>

namespace {

struct Data {
    BenchServices services;
    ThemeProvider theme{services->settings()};
    PaymentRepository& repository = services->repository();
    SettingsStore& settings = services->settings();

    explicit Data(int plans) {
        for (const Category& category : Category::defaultCategories())
            services->store().insertCategory(category);
        writePlans(services->store(), generatePlans(plans));
        repository.initialize();
    }
};

void settle() {
    for (int pass = 0; pass < 8; ++pass)
        QApplication::processEvents();
}

template <typename Screen> void showAndPaint(Screen& screen) {
    screen.resize(1200, 800);
    screen.show();
    settle();
    benchmark::DoNotOptimize(screen.grab().size());
}

void openCalendar(benchmark::State& state) {
    Data data(int(state.range(0)));
    for (auto _ : state) {
        CalendarTimelineScreen screen(data.repository, data.theme);
        showAndPaint(screen);
    }
    state.SetLabel(std::to_string(state.range(0)) + " plans");
}

void stepMonth(benchmark::State& state) {
    Data data(int(state.range(0)));
    CalendarTimelineScreen screen(data.repository, data.theme);
    showAndPaint(screen);
    bool forward = true;
    for (auto _ : state) {
        forward ? screen.showNextMonth() : screen.showPreviousMonth();
        forward = !forward;
        settle();
        benchmark::DoNotOptimize(screen.grab().size());
    }
    state.SetLabel(std::to_string(screen.month().monthEntries.size()) + " rows in the month");
}

void openAnalytics(benchmark::State& state) {
    Data data(int(state.range(0)));
    for (auto _ : state) {
        AnalyticsScreen screen(data.repository, data.theme, data.settings);
        showAndPaint(screen);
    }
    state.SetLabel(std::to_string(state.range(0)) + " plans");
}

void stepYear(benchmark::State& state) {
    Data data(int(state.range(0)));
    AnalyticsScreen screen(data.repository, data.theme, data.settings);
    showAndPaint(screen);
    bool forward = true;
    for (auto _ : state) {
        screen.setSelectedYear(screen.selectedYear() + (forward ? 1 : -1));
        forward = !forward;
        settle();
        benchmark::DoNotOptimize(screen.grab().size());
    }
    state.SetLabel(std::to_string(screen.analysis().scannedCount) + " instalments in the year");
}

// The figures alone, without widgets.
void buildMonth(benchmark::State& state) {
    Data data(int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(CalendarMonths::build(data.repository.items(),
                                                       data.repository.categories(),
                                                       QDate(2025, 3, 1), QDate(2025, 3, 15)));
    }
}

void analyseYear(benchmark::State& state) {
    Data data(int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ExpenseAnalyses::analyse(
            data.repository.items(), data.repository.categories(), 2025, std::nullopt));
    }
}

} // namespace

BENCHMARK(buildMonth)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(analyseYear)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(openCalendar)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(stepMonth)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(openAnalytics)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(stepYear)->Arg(2000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", "Europe/Istanbul");
    tzset();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("KAVREL_PLUGIN_DIR"))
        qputenv("KAVREL_PLUGIN_DIR", KAVREL_PLUGIN_BUILD_DIR);
    QApplication app(argc, argv);
    // The data sets are dated around March 2025.
    Clock::setInstance(std::make_unique<FixedClock>(DateTime::local(2025, 3, 15, 10, 0)));
    // The chart module is loaded once per run, on the first open of the analytics tab.
    QElapsedTimer timer;
    timer.start();
    const bool loaded = ExpenseCharts::factory() != nullptr;
    std::printf("chart module load: %.1f ms (%s)\n", double(timer.nsecsElapsed()) / 1e6,
                loaded ? "loaded" : "NOT LOADED");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
