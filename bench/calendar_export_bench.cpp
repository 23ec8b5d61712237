// The calendar file of a whole data set: making its text, and making and writing it as the
// "rewrite on every change" switch does (temporary file, flush, rename).

#include "dataset_generator.h"

#include "data/models/category.h"
#include "services/calendar_export.h"
#include "services/document_io.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace {

void calendarText(benchmark::State& state) {
    const int plans = int(state.range(0));
    const QList<PaymentItem> items = generatePlans(plans);
    const QList<Category> categories = Category::defaultCategories();
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray text = calendar_export::calendarText(items, categories);
        bytes = text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    state.counters["file_bytes"] = double(bytes);
    state.SetLabel(std::to_string(plans) + " plans");
}

void calendarFileRewrite(benchmark::State& state) {
    const int plans = int(state.range(0));
    const QList<PaymentItem> items = generatePlans(plans);
    const QList<Category> categories = Category::defaultCategories();
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(calendar_export::kFileName));
    for (auto _ : state)
        document_io::writeFileAtomically(path, calendar_export::calendarText(items, categories));
    state.SetLabel(std::to_string(plans) + " plans");
}

} // namespace

BENCHMARK(calendarText)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(calendarFileRewrite)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
