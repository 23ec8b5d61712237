// What the dashboard recomputes on every repository change, and schedule generation.

#include "bench_services.h"
#include "dataset_generator.h"

#include "core/utils/clock.h"
#include "data/database/sqlite_helper.h"
#include "data/repositories/payment_repository.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// A repository loaded with the generated plans, shared by the benchmarks of one size.
PaymentRepository& loadedRepository(int plans) {
    static std::map<int, std::unique_ptr<BenchServices>> cache;
    auto& entry = cache[plans];
    if (!entry) {
        entry = std::make_unique<BenchServices>();
        writePlans((*entry)->store(), generatePlans(plans));
        (*entry)->repository().reloadAfterSync();
    }
    return (*entry)->repository();
}

void filteredItems(benchmark::State& state) {
    PaymentRepository& repository = loadedRepository(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(repository.filteredItems().size());
}

void upcomingInstallmentCards(benchmark::State& state) {
    PaymentRepository& repository = loadedRepository(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(repository.upcomingInstallmentCards().size());
}

void dashboardViews(benchmark::State& state) {
    PaymentRepository& repository = loadedRepository(int(state.range(0)));
    const int year = Clock::today().year();
    for (auto _ : state) {
        benchmark::DoNotOptimize(repository.filteredItems().size());
        benchmark::DoNotOptimize(repository.getEstimatedTotalInTRY(year));
        benchmark::DoNotOptimize(repository.getPaidTotalInTRY(year));
        benchmark::DoNotOptimize(repository.getPendingTotalInTRY(year));
        benchmark::DoNotOptimize(repository.getOverdueStatsInTRY(year));
        benchmark::DoNotOptimize(repository.getMultiCurrencyTotals(year).entries().size());
        benchmark::DoNotOptimize(repository.getCategoryExpenseTotals(year).size());
        benchmark::DoNotOptimize(repository.upcomingInstallmentCards().size());
    }
    state.SetLabel(std::to_string(repository.items().size()) + " loaded plans");
}

void generateInstallments36(benchmark::State& state) {
    const DateTime start = DateTime::local(2025, 1, 31);
    for (auto _ : state) {
        const QList<Installment> installments = generateInstallments(
            QStringLiteral("item"), PaymentPeriod::customInstallments, 36, {}, 31, 36000.0, start);
        benchmark::DoNotOptimize(installments.size());
    }
}

} // namespace

BENCHMARK(filteredItems)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(upcomingInstallmentCards)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(dashboardViews)->Arg(100)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(generateInstallments36)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The data set's paid and overdue mix is made around this day.
    Clock::setInstance(std::make_unique<FixedClock>(DateTime::local(2025, 3, 15, 10)));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
