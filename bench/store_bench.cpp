// Loading the whole data set from the record store.

#include "dataset_generator.h"

#include "data/database/sqlite_helper.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void getAllPaymentItems(benchmark::State& state) {
    QTemporaryDir dir;
    SqliteHelper store(dir.filePath(QStringLiteral("kavrel.db")));
    writePlans(store, generatePlans(int(state.range(0))));
    for (auto _ : state) {
        const QList<PaymentItem> items = store.getAllPaymentItems(true);
        benchmark::DoNotOptimize(items.size());
    }
    state.SetLabel(std::to_string(state.range(0)) + " plans");
}

} // namespace

BENCHMARK(getAllPaymentItems)->Arg(100)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
