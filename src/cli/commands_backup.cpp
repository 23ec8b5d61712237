// Backup, restore, merge and report commands over the backup service.

#include "cli/cli_command.h"

#include "core/utils/clock.h"
#include "core/utils/errors.h"
#include "services/app_services.h"
#include "services/backup_service.h"
#include "services/document_io.h"
#include "services/document_writer.h"

#include <QFileInfo>

namespace {

// The one positional argument of a command that takes a file.
QString fileArgument(const QStringList& args, const QStringList& flags = {}) {
    const CliArgs parsed(args, {}, flags);
    if (!parsed.ok())
        throw CliUsageError{parsed.error()};
    if (parsed.positional().size() != 1)
        throw CliUsageError{QStringLiteral("bir DOSYA bekleniyor")};
    return parsed.positional().constFirst();
}

QString absolute(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

int backup(CliContext& context, const QStringList& args) {
    const QString path = absolute(fileArgument(args));
    context.services().backup().writeJsonBackup(path);
    context.out() << path << '\n';
    return kExitOk;
}

int restore(CliContext& context, const QStringList& args) {
    const QString allowEmpty = QStringLiteral("allow-empty");
    const CliArgs parsed(args, {}, {allowEmpty});
    const QByteArray text = document_io::readFile(fileArgument(args, {allowEmpty}));
    const RestoreResult result =
        context.services().backup().restoreBackup(text, parsed.has(allowEmpty));
    switch (result.status) {
    case RestoreResult::Status::restored:
        context.out() << result.count << '\n';
        return kExitOk;
    case RestoreResult::Status::needsEmptyConfirmation:
        context.err() << "kavrelctl restore: " << result.message
                      << " Yine de geri yüklemek için --allow-empty verin; veriler değişmedi\n";
        return kExitFailure;
    case RestoreResult::Status::refused:
        break;
    }
    context.err() << "kavrelctl restore: yedek geri yüklenemedi (" << result.message
                  << "); veriler değişmedi\n";
    return kExitFailure;
}

int exportData(CliContext& context, const QStringList& args) {
    const CliArgs parsed(args, {}, {});
    if (!parsed.ok())
        throw CliUsageError{parsed.error()};
    if (!parsed.positional().isEmpty())
        throw CliUsageError{QStringLiteral("fazla argüman: ") + parsed.positional().first()};
    AppServices& services = context.services();
    document_writer::writeDocument(
        services.store(),
        {"1.3.1", Clock::nowUtc().toIso(), services.backup().getDeletedPaymentIds()},
        document_writer::Layout::indented,
        [&context](std::string_view piece) { context.writeRaw(piece); });
    context.writeRaw("\n");
    return kExitOk;
}

int merge(CliContext& context, const QStringList& args) {
    const RowMap document = document_io::parseJson(document_io::readFile(fileArgument(args)));
    if (const auto refusal = context.services().backup().mergeRefusal(document)) {
        context.err() << "kavrelctl merge: belge birleştirilemedi (" << *refusal
                      << "); veriler değişmedi\n";
        return kExitFailure;
    }
    const bool merged = context.services().backup().smartMergeFromRemote(document);
    context.out() << (merged ? "true" : "false") << '\n';
    return merged ? kExitOk : kExitFailure;
}

int exportReport(CliContext& context, const QStringList& args) {
    const CliArgs parsed(
        args, {QStringLiteral("year"), QStringLiteral("csv"), QStringLiteral("xlsx")}, {});
    if (!parsed.ok())
        throw CliUsageError{parsed.error()};
    if (!parsed.positional().isEmpty())
        throw CliUsageError{QStringLiteral("fazla argüman: ") + parsed.positional().first()};
    bool ok = false;
    const int year = parsed.value(QStringLiteral("year")).value_or(QString()).toInt(&ok);
    if (!ok || year < 1 || year > 9999)
        throw CliUsageError{QStringLiteral("--year 1 ile 9999 arasında bir yıl olmalı")};
    const auto csv = parsed.value(QStringLiteral("csv"));
    const auto xlsx = parsed.value(QStringLiteral("xlsx"));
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

const CliRegistration registration{
    {QStringLiteral("backup"), QStringLiteral("DOSYA"),
     QStringLiteral("Tüm verileri JSON yedek dosyası olarak DOSYA'ya yazar."), backup},
    {QStringLiteral("restore"), QStringLiteral("[--allow-empty] DOSYA"),
     QStringLiteral("Verileri JSON yedeğinden geri yükler ve geri yüklenen kalem sayısını "
                    "yazar; yedek reddedilirse hiçbir şey değişmez. Ödeme listesi boş bir "
                    "yedek yalnızca --allow-empty ile tüm verilerin yerine geçer."),
     restore},
    {QStringLiteral("export-data"), QString(),
     QStringLiteral("Bulut eşitlemesinin yükleyeceği yedek belgesini yazar."), exportData},
    {QStringLiteral("merge"), QStringLiteral("DOSYA"),
     QStringLiteral("DOSYA'daki uzak yedek belgesini yerel verilerle birleştirir; true/false "
                    "yazar."),
     merge},
    {QStringLiteral("export"), QStringLiteral("--year YIL (--csv DOSYA | --xlsx DOSYA)"),
     QStringLiteral("YIL içinde vadesi gelen taksitlerin raporunu CSV ya da XLSX olarak yazar."),
     exportReport},
};

} // namespace
