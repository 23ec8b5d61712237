// Backup, restore, merge and report commands over the backup service.

#include "cli/cli_command.h"

#include "core/utils/clock.h"
#include "core/utils/errors.h"
#include "services/app_services.h"
#include "services/backup_service.h"
#include "services/document_io.h"
#include "services/document_writer.h"
#include "services/json_reader.h"

#include <QFileInfo>

namespace {

QString absolute(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

// Writes the backup to the absolute form of DOSYA and prints that path, so a relative argument
// such as "yedek.json" comes back as the full path it was written to. The positional list is read
// without a check because main refuses a wrong number of declared arguments before the handler
// runs.
int backup(CliContext& context, const CliArgs& args) {
    const QString path = absolute(args.positional().first());
    context.services().backup().writeJsonBackup(path);
    context.out() << path << '\n';
    return kExitOk;
}

// Hands the file's bytes to the backup service. `--allow-empty` is passed as a plain bool. The
// service's status decides both the stream and the exit code: a count on stdout with 0, or a
// message on stderr with 1.
int restore(CliContext& context, const CliArgs& args) {
    const QByteArray text = document_io::readFile(args.positional().first());
    const RestoreResult result =
        context.services().backup().restoreBackup(text, args.has(QStringLiteral("allow-empty")));
    switch (result.status) {
    case RestoreResult::Status::restored:
        context.out() << result.count << '\n';
        return kExitOk;
    // A backup whose payment list is empty is held back until the user confirms it. The message
    // tells them to repeat the command with --allow-empty, and the exit code is 1 like a refusal.
    case RestoreResult::Status::needsEmptyConfirmation:
        context.err() << "kavrelctl restore: " << result.message
                      << " Yine de geri yüklemek için --allow-empty verin; veriler değişmedi\n";
        return kExitFailure;
    // A refusal leaves the switch and reaches the generic message below. So does any status the
    // switch does not list.
    case RestoreResult::Status::refused:
        break;
    }
    context.err() << "kavrelctl restore: yedek geri yüklenemedi (" << result.message
                  << "); veriler değişmedi\n";
    return kExitFailure;
}

// Streams the stored document straight to stdout through writeRaw as the writer produces each
// piece, without collecting it in out(). The metadata is a fixed format string, the current UTC
// time as ISO text and the tombstoned payment ids from the backup service. The final newline is
// written separately, after the document.
int exportData(CliContext& context, const CliArgs&) {
    AppServices& services = context.services();
    document_writer::writeDocument(
        services.store(),
        {"1.3.1", Clock::nowUtc().toIso(), services.backup().getDeletedPaymentIds()},
        document_writer::Layout::indented,
        [&context](std::string_view piece) { context.writeRaw(piece); });
    context.writeRaw("\n");
    return kExitOk;
}

// Reads the document with the reader's size limits, then asks mergeRefusal before any change. A
// refused document stops with exit 1 and nothing merged.
int merge(CliContext& context, const CliArgs& args) {
    // Whatever export-data writes reads back here, as with restore.
    const RowMap document = json_reader::parse(document_io::readFile(args.positional().first()),
                                               json_reader::documentLimits());
    if (const auto refusal = context.services().backup().mergeRefusal(document)) {
        context.err() << "kavrelctl merge: belge birleştirilemedi (" << *refusal
                      << "); veriler değişmedi\n";
        return kExitFailure;
    }
    // The merge result is printed as "true" or "false" on stdout in either case, so scripts can
    // read it. A false result also writes a reason to stderr and exits with 1.
    const bool merged = context.services().backup().smartMergeFromRemote(document);
    context.out() << (merged ? "true" : "false") << '\n';
    if (!merged)
        context.err() << "kavrelctl merge: belge birleştirilmedi (başka bir programın belgesi ya "
                         "da okunamadı); veriler değişmedi\n";
    return merged ? kExitOk : kExitFailure;
}

// yearOption is called without a fallback, so a missing --year is bad usage. The report file is
// then either CSV or XLSX.
int exportReport(CliContext& context, const CliArgs& args) {
    const int year = yearOption(args);
    const auto csv = args.value(QStringLiteral("csv"));
    const auto xlsx = args.value(QStringLiteral("xlsx"));
    // Equal truth values cover both wrong cases: neither option given (false == false) and both
    // given, as in "--csv a.csv --xlsx b.xlsx" (true == true).
    if (bool(csv) == bool(xlsx))
        throw CliUsageError{QStringLiteral("--csv ya da --xlsx seçeneklerinden biri gerekli")};

    BackupService& service = context.services().backup();
    const QString path = absolute(csv ? *csv : *xlsx);
    if (csv)
        service.writeCsvReport(year, path);
    else
        service.writeExcelReport(year, path);
    context.out() << path << '\n';
    return kExitOk;
}

// This static instance registers the commands when the program starts. `export` spells out its
// usage because the either/or shape of --csv and --xlsx cannot be built from the option list.
const CliRegistration registration{
    {.name = QStringLiteral("backup"),
     .summary = QStringLiteral("Tüm verileri JSON yedek dosyası olarak DOSYA'ya yazar."),
     .arguments = {QStringLiteral("DOSYA")},
     .handler = backup},
    {.name = QStringLiteral("restore"),
     .summary = QStringLiteral("Verileri JSON yedeğinden geri yükler ve geri yüklenen kalem "
                               "sayısını yazar; yedek reddedilirse hiçbir şey değişmez. Ödeme "
                               "listesi boş bir yedek yalnızca --allow-empty ile tüm verilerin "
                               "yerine geçer."),
     .options = {{QStringLiteral("allow-empty"),
                  {},
                  QStringLiteral("Ödeme listesi boş bir yedekle de tüm verileri değiştirir.")}},
     .arguments = {QStringLiteral("DOSYA")},
     .handler = restore},
    {.name = QStringLiteral("export-data"),
     .summary = QStringLiteral("Bulut eşitlemesinin yükleyeceği yedek belgesini (saklanan "
                               "biçimiyle) yazar."),
     .handler = exportData},
    {.name = QStringLiteral("merge"),
     .summary = QStringLiteral("DOSYA'daki uzak yedek belgesini yerel verilerle birleştirir; "
                               "true/false yazar."),
     .arguments = {QStringLiteral("DOSYA")},
     .handler = merge},
    {.name = QStringLiteral("export"),
     .usage = QStringLiteral("--year YIL (--csv DOSYA | --xlsx DOSYA)"),
     .summary = QStringLiteral("YIL içinde vadesi gelen taksitlerin raporunu CSV ya da XLSX "
                               "olarak yazar."),
     .options = {{QStringLiteral("year"), QStringLiteral("YIL"), QStringLiteral("Raporun yılı.")},
                 {QStringLiteral("csv"), QStringLiteral("DOSYA"),
                  QStringLiteral("CSV raporu bu dosyaya yazılır.")},
                 {QStringLiteral("xlsx"), QStringLiteral("DOSYA"),
                  QStringLiteral("XLSX raporu bu dosyaya yazılır.")}},
     .handler = exportReport},
};

} // namespace
