// libFuzzer target: any bytes as a backup document, through the public restore of the backup
// service into a store in memory. A crash, a sanitizer report or a hang is a finding; a refused
// document is the expected answer to most inputs.

#include "core/utils/diagnostic_log.h"
#include "core/utils/settings_store.h"
#include "data/database/sqlite_helper.h"
#include "services/backup_service.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        setDiagnosticSink([](const QString&) {});
        return true;
    }();
    (void)quiet;
    static SqliteHelper store(QStringLiteral(":memory:"));
    static MemorySettingsStore settings;
    static BackupService backup(store, settings);
    backup.restoreJsonBackup(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
