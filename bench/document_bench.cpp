// Reading and writing whole documents: restore of a backup, merge of another device's
// document, and the JSON reader on an object with very many keys.

#include "dataset_generator.h"

#include "core/utils/settings_store.h"
#include "data/database/sqlite_helper.h"
#include "services/backup_service.h"
#include "services/json_reader.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace {

// The backup file of a data set of `plans` plans.
QByteArray backupOf(int plans, quint32 seed) {
    QTemporaryDir dir;
    SqliteHelper store(dir.filePath(QStringLiteral("kavrel.db")));
    writePlans(store, generatePlans(plans, seed));
    MemorySettingsStore settings;
    return BackupService(store, settings).backupFileJson();
}

void restoreBackup(benchmark::State& state) {
    const int plans = int(state.range(0));
    const QByteArray backup = backupOf(plans, 1);
    QTemporaryDir dir;
    SqliteHelper store(dir.filePath(QStringLiteral("kavrel.db")));
    writePlans(store, generatePlans(plans, 2)); // something to replace
    MemorySettingsStore settings;
    BackupService service(store, settings);
    for (auto _ : state) {
        if (service.restoreJsonBackup(backup) != plans)
            state.SkipWithError("restore failed");
    }
    state.counters["document_bytes"] = double(backup.size());
    state.SetLabel(std::to_string(plans) + " plans");
}

// Another device's document of `plans` plans merged into a store holding `plans` others:
// every remote plan is new here, as on a device's first sync.
void mergeDocument(benchmark::State& state) {
    const int plans = int(state.range(0));
    QTemporaryDir remoteDir;
    SqliteHelper remoteStore(remoteDir.filePath(QStringLiteral("remote.db")));
    writePlans(remoteStore, generatePlans(plans, 3));
    MemorySettingsStore remoteSettings;
    const RowMap document = BackupService(remoteStore, remoteSettings).exportDataMap();

    QTemporaryDir dir;
    int round = 0;
    std::string failure;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = dir.filePath(QStringLiteral("local-%1.db").arg(++round));
        auto store = std::make_unique<SqliteHelper>(path);
        writePlans(*store, generatePlans(plans, 4));
        MemorySettingsStore settings;
        BackupService service(*store, settings);
        state.ResumeTiming();
        const bool merged = service.smartMergeFromRemote(document);
        state.PauseTiming();
        if (!merged)
            failure = "merge failed";
        else if (store->getAllPaymentItems(true).size() != 2 * plans)
            failure = "merge lost plans";
        store.reset();
        state.ResumeTiming();
    }
    if (!failure.empty())
        state.SkipWithError(failure.c_str());
    state.SetLabel(std::to_string(plans) + " into " + std::to_string(plans) + " plans");
}

// The same merge when the document is read from its text first, as kavrelctl merge does.
void mergeDocumentText(benchmark::State& state) {
    const int plans = int(state.range(0));
    QTemporaryDir remoteDir;
    SqliteHelper remoteStore(remoteDir.filePath(QStringLiteral("remote.db")));
    writePlans(remoteStore, generatePlans(plans, 3));
    MemorySettingsStore remoteSettings;
    const QByteArray text = BackupService(remoteStore, remoteSettings).exportDocumentJson();
    for (auto _ : state) {
        const RowMap document = json_reader::parse(text);
        benchmark::DoNotOptimize(document.size());
    }
    state.counters["document_bytes"] = double(text.size());
}

// One object with `keys` keys: read in full with limits raised, and refused by the default
// key limit.
void readWideObject(benchmark::State& state) {
    const int keys = int(state.range(0));
    std::string text = "{";
    for (int i = 0; i < keys; ++i)
        text += "\"key" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text.back() = '}';
    const QByteArray bytes = QByteArray::fromStdString(text);
    json_reader::Limits wide;
    wide.maxObjectKeys = std::size_t(keys);
    const bool refuse = state.range(1) != 0;
    for (auto _ : state) {
        if (refuse) {
            try {
                json_reader::parse(bytes);
                state.SkipWithError("not refused");
            } catch (const std::exception&) {
            }
        } else {
            const RowMap value = json_reader::parse(bytes, wide);
            if (value.size() != std::size_t(keys))
                state.SkipWithError("keys lost");
        }
    }
    state.SetLabel(std::to_string(keys) + (refuse ? " keys, default limits" : " keys, read"));
}

} // namespace

BENCHMARK(restoreBackup)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(mergeDocument)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(mergeDocumentText)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(readWideObject)
    ->Args({300'000, 0})
    ->Args({300'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
