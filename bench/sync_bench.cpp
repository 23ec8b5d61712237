// Cloud syncs of a whole data set against the in-process test server: the first one, one
// where nothing changed, one after a local change; and the local parts alone.

#include "bench_services.h"
#include "dataset_generator.h"

#include "data/database/sqlite_helper.h"
#include "services/backup_service.h"
#include "services/json_reader.h"
#include "services/sync_service.h"
#include "services/tessar_cloud_auth_service.h"
#include "support/pocketbase_test_server.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

// A logged-in sync service over a store of `plans` plans and its own test server.
struct SyncSetup {
    explicit SyncSetup(int plans)
        : services(cloudAt(server)) {
        // As the collection of packaging/pocketbase sets it: a 2,000-plan document is ~36 MB.
        server.setJsonMaxSize(52428800);
        server.addUser("bench@example.com", "parola");
        writePlans(store(), generatePlans(plans));
        QCoro::waitFor(sync().initialize());
        sync().setAutoSyncEnabled(false);
        if (QCoro::waitFor(services->cloudAuth().login(QStringLiteral("bench@example.com"),
                                                       QStringLiteral("parola"))))
            throw std::runtime_error("login failed");
    }
    static SyncConfig cloudAt(const PocketBaseTestServer& server) {
        SyncConfig config;
        config.serverUrl = server.url();
        config.listTimeout = config.writeTimeout = std::chrono::minutes(2);
        return config;
    }
    bool syncNow() { return QCoro::waitFor(sync().syncData()); }
    // The first sync, which the others measure against; throws with the service's message.
    void firstSyncOrThrow() {
        if (!syncNow())
            throw std::runtime_error("first sync failed: " +
                                     sync().errorMessage().value_or(QString()).toStdString());
    }
    SyncService& sync() { return services->sync(); }
    SqliteHelper& store() { return services->store(); }

    PocketBaseTestServer server;
    BenchServices services;
};

// The first sync of a data set: no record yet, so the whole document is built and created.
void firstSync(benchmark::State& state) {
    const int plans = int(state.range(0));
    double bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto setup = std::make_unique<SyncSetup>(plans);
        state.ResumeTiming();
        if (!setup->syncNow())
            state.SkipWithError(
                setup->sync().errorMessage().value_or(QString()).toStdString().c_str());
        state.PauseTiming();
        bytes = double(setup->server.records().front()["data"].dump().size());
        setup.reset();
        state.ResumeTiming();
    }
    state.counters["document_bytes"] = bytes;
    state.SetLabel(std::to_string(plans) + " plans");
}

// Syncs after the first when neither side changed: only the check travels.
void unchangedSync(benchmark::State& state) {
    const int plans = int(state.range(0));
    SyncSetup setup(plans);
    setup.firstSyncOrThrow();
    setup.server.clearRequests();
    for (auto _ : state) {
        if (!setup.syncNow())
            state.SkipWithError(
                setup.sync().errorMessage().value_or(QString()).toStdString().c_str());
    }
    const double n = double(state.iterations());
    state.counters["answer_bytes"] = double(setup.server.answerBytes()) / n;
    state.counters["requests"] = double(setup.server.requests().size()) / n;
    state.counters["uploads"] = double(setup.server.countRequests("PATCH")) / n;
    state.SetLabel(std::to_string(plans) + " plans");
}

// Syncs after a local change: fetch, merge, and one upload of the document built once.
void changedSync(benchmark::State& state) {
    const int plans = int(state.range(0));
    SyncSetup setup(plans);
    setup.firstSyncOrThrow();
    const PaymentItem touched = setup.store().getAllPaymentItems(true).constFirst();
    for (auto _ : state) {
        state.PauseTiming();
        setup.store().updatePaymentItem(touched); // a journaled local change
        state.ResumeTiming();
        if (!setup.syncNow())
            state.SkipWithError(
                setup.sync().errorMessage().value_or(QString()).toStdString().c_str());
    }
    state.SetLabel(std::to_string(plans) + " plans");
}

// The local parts of a sync without the network: export, merge of an equal document, dump.
void syncLocalParts(benchmark::State& state) {
    BenchServices services;
    writePlans(services->store(), generatePlans(int(state.range(0))));
    BackupService& backup = services->backup();
    const std::string text = backup.exportDocumentJson().toStdString();
    QElapsedTimer timer;
    qint64 exportMs = 0, mergeMs = 0, parseMs = 0, dumpMs = 0;
    for (auto _ : state) {
        timer.start();
        const RowMap parsed = json_reader::parse(QByteArray::fromStdString(text));
        parseMs += timer.restart();
        backup.smartMergeFromRemote(parsed);
        mergeMs += timer.restart();
        const QByteArray document = backup.exportDocumentJson();
        exportMs += timer.restart();
        benchmark::DoNotOptimize(document.size());
        dumpMs += timer.elapsed();
    }
    const double n = double(state.iterations());
    state.counters["parse_ms"] = double(parseMs) / n;
    state.counters["merge_ms"] = double(mergeMs) / n;
    state.counters["export_ms"] = double(exportMs) / n;
    state.counters["dump_ms"] = double(dumpMs) / n;
}

} // namespace

BENCHMARK(syncLocalParts)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(firstSync)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(unchangedSync)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(changedSync)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
