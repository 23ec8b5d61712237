// The dashboard over a large data set: first appearance, redraw after one paid instalment,
// expanding every group, and painting while scrolling.

#include "bench_services.h"
#include "dataset_generator.h"

#include "core/theme/theme_provider.h"
#include "core/utils/clock.h"
#include "core/utils/settings_store.h"
#include "data/database/sqlite_helper.h"
#include "data/repositories/payment_repository.h"
#include "ui/dashboard/dashboard_body.h"
#include "ui/dashboard/payment_list_section.h"
#include "ui/dashboard/payment_list_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// A loaded repository over a generated data set of `plans` plans.
struct Data {
    BenchServices services;
    ThemeProvider theme{services->settings()};
    PaymentRepository& repository = services->repository();

    explicit Data(int plans) {
        writePlans(services->store(), generatePlans(plans));
        repository.initialize();
    }

    // An open instalment of a loaded item.
    QString someOpenInstallment() const {
        for (const PaymentItem& item : repository.items()) {
            if (auto next = item.nextPendingInstallment())
                return next->id;
        }
        return {};
    }
};

// Runs the posted work to its end: the gathered refresh, then the layout requests it
// sends up the widget tree one level per pass.
void settle() {
    for (int pass = 0; pass < 8; ++pass)
        QApplication::processEvents();
}

std::unique_ptr<DashboardBody> showBody(Data& data) {
    auto body = std::make_unique<DashboardBody>(data.theme, data.repository);
    body->resize(1100, 900);
    body->show();
    settle();
    return body;
}

// From nothing to the painted first dashboard.
void firstDashboard(benchmark::State& state) {
    Data data(int(state.range(0)));
    for (auto _ : state) {
        auto body = showBody(data);
        benchmark::DoNotOptimize(body->grab().size());
    }
    state.SetLabel(std::to_string(state.range(0)) + " plans");
}

// One instalment paid through the repository (write, update of that plan, notify) and the
// redraw of the dashboard that follows; every group expanded, the worst case for the list.
// The start-up renewal runs before, so that no payment pays for it; the median leaves out
// the one payment that meets the start-up reminder pass.
void payOneInstalment(benchmark::State& state) {
    Data data(int(state.range(0)));
    auto body = showBody(data);
    body->state().toggleExpandAll(body->listSection()->groupCategoryIds());
    data.repository.checkAndRenewAutoSubscriptions();
    settle();
    const QString installment = data.someOpenInstallment();
    bool paid = true;
    QElapsedTimer timer;
    std::vector<double> payments; // end to end, each one
    std::vector<double> writes;   // the repository's part
    std::vector<double> updates;  // the dashboard's update, before painting
    for (auto _ : state) {
        timer.start();
        data.repository.toggleInstallmentPaid(installment, paid);
        const qint64 written = timer.nsecsElapsed();
        settle();
        const qint64 updated = timer.nsecsElapsed();
        body->repaint();
        const qint64 painted = timer.nsecsElapsed();
        writes.push_back(double(written) / 1e6);
        updates.push_back(double(updated - written) / 1e6);
        payments.push_back(double(painted) / 1e6);
        paid = !paid;
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["median_ms"] = median(payments);
    state.counters["write_median_ms"] = median(writes);
    state.counters["update_median_ms"] = median(updates);
    state.counters["payments"] = double(payments.size());
    state.SetLabel(std::to_string(state.range(0)) + " plans, all groups open");
}

// The same payment followed by a reload of every plan, as each write did before writes
// touched one plan: both sides of the comparison in one run.
void payOneInstalmentFullReload(benchmark::State& state) {
    Data data(int(state.range(0)));
    auto body = showBody(data);
    body->state().toggleExpandAll(body->listSection()->groupCategoryIds());
    settle();
    const QString installment = data.someOpenInstallment();
    bool paid = true;
    for (auto _ : state) {
        data.repository.toggleInstallmentPaid(installment, paid);
        data.repository.fetchPaymentItems();
        settle();
        body->repaint();
        paid = !paid;
    }
    state.SetLabel(std::to_string(state.range(0)) + " plans, all groups open, full reload");
}

// The redraw alone that any repository change causes (no store work), every group open.
void redrawAfterChange(benchmark::State& state) {
    Data data(int(state.range(0)));
    auto body = showBody(data);
    body->state().toggleExpandAll(body->listSection()->groupCategoryIds());
    settle();
    for (auto _ : state) {
        Q_EMIT data.repository.changed();
        settle();
        body->repaint();
    }
    state.SetLabel(std::to_string(state.range(0)) + " plans, all groups open");
}

// "Tümünü Aç" then "Kapat" over every group.
void expandAllGroups(benchmark::State& state) {
    Data data(int(state.range(0)));
    auto body = showBody(data);
    for (auto _ : state) {
        body->state().toggleExpandAll(body->listSection()->groupCategoryIds());
        body->repaint();
        body->state().toggleExpandAll(body->listSection()->groupCategoryIds());
        body->repaint();
    }
    state.SetLabel(std::to_string(state.range(0)) + " plans, open and close");
}

// One page of scrolling through the open list, painted.
void scrollOnePage(benchmark::State& state) {
    Data data(int(state.range(0)));
    auto body = showBody(data);
    body->state().toggleExpandAll(body->listSection()->groupCategoryIds());
    settle();
    QScrollBar* bar = body->scrollArea()->verticalScrollBar();
    int direction = 1;
    for (auto _ : state) {
        int next = bar->value() + direction * bar->pageStep();
        if (next > bar->maximum() || next < 0) {
            direction = -direction;
            next = bar->value() + direction * bar->pageStep();
        }
        bar->setValue(next);
        body->repaint();
    }
    state.SetLabel(std::to_string(state.range(0)) + " plans, " + std::to_string(bar->maximum()) +
                   " px of list");
}

// One frame of the open list in the middle of the data set (range 1: 0 the whole body,
// 1 the list alone).
void paintVisibleList(benchmark::State& state) {
    Data data(int(state.range(0)));
    auto body = showBody(data);
    body->state().toggleExpandAll(body->listSection()->groupCategoryIds());
    settle();
    QScrollBar* bar = body->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    settle();
    QWidget* target = state.range(1) == 0 ? static_cast<QWidget*>(body.get())
                                          : body->listSection()->view()->viewport();
    for (auto _ : state)
        target->repaint();
}

} // namespace

BENCHMARK(paintVisibleList)->Args({2000, 0})->Args({2000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(firstDashboard)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(payOneInstalment)->Arg(100)->Arg(2000)->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(payOneInstalmentFullReload)->Arg(2000)->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(redrawAfterChange)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(expandAllGroups)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(scrollOnePage)->Arg(2000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Without TZ, glibc re-reads the zone file on every local-time conversion, which then
    // dominates every figure here (see the note in the report); fix the zone as the tests do.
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
