// One cloud sync of a whole data set (list, merge, update) against the in-process test server.

#include "bench_services.h"
#include "dataset_generator.h"

#include "data/database/sqlite_helper.h"
#include "services/backup_service.h"
#include "services/sync_service.h"
#include "services/tessar_cloud_auth_service.h"
#include "support/pocketbase_test_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

void syncData(benchmark::State& state) {
    const int plans = int(state.range(0));
    PocketBaseTestServer server;
    server.addUser("bench@example.com", "parola");
    SyncConfig config;
    config.serverUrl = server.url();
    config.listTimeout = config.writeTimeout = std::chrono::minutes(2);
    BenchServices services(config);
    writePlans(services->store(), generatePlans(plans));
    TessarCloudAuthService& auth = services->cloudAuth();
    SyncService& sync = services->sync();
    sync.initialize();
    sync.setAutoSyncEnabled(false);
    if (QCoro::waitFor(auth.login(QStringLiteral("bench@example.com"), QStringLiteral("parola"))))
        throw std::runtime_error("login failed");
    // The first sync creates the record; every measured one lists, merges and updates it.
    if (!QCoro::waitFor(sync.syncData()))
        throw std::runtime_error(sync.errorMessage().value_or(QString()).toStdString());

    for (auto _ : state) {
        if (!QCoro::waitFor(sync.syncData()))
            state.SkipWithError(sync.errorMessage().value_or(QString()).toStdString().c_str());
    }
    const double bytes = double(server.records().front()["data"].dump().size());
    state.counters["document_bytes"] = bytes;
    state.counters["bytes_per_plan"] = bytes / plans;
    state.SetLabel(std::to_string(plans) + " plans");
}

// The local parts of a sync without the network: export, merge of an equal document, dump.
void syncLocalParts(benchmark::State& state) {
    BenchServices services;
    writePlans(services->store(), generatePlans(int(state.range(0))));
    BackupService& backup = services->backup();
    const RowMap remote = backup.exportDataMap();
    const std::string text = remote.dump();
    QElapsedTimer timer;
    qint64 exportMs = 0, mergeMs = 0, parseMs = 0, dumpMs = 0;
    for (auto _ : state) {
        timer.start();
        const RowMap parsed = RowMap::parse(text);
        parseMs += timer.restart();
        backup.smartMergeFromRemote(parsed);
        mergeMs += timer.restart();
        const RowMap document = backup.exportDataMap();
        exportMs += timer.restart();
        benchmark::DoNotOptimize(document.dump().size());
        dumpMs += timer.elapsed();
    }
    const double n = double(state.iterations());
    state.counters["parse_ms"] = double(parseMs) / n;
    state.counters["merge_ms"] = double(mergeMs) / n;
    state.counters["export_ms"] = double(exportMs) / n;
    state.counters["dump_ms"] = double(dumpMs) / n;
}

} // namespace

BENCHMARK(syncLocalParts)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(syncData)->Arg(200)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
