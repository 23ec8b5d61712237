#include "services/document_io.h"

#include "core/utils/app_paths.h"
#include "core/utils/errors.h"
#include "core/utils/private_files.h"
#include "services/json_reader.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace document_io {

RowMap parseJson(const QByteArray& text) {
    return json_reader::parse(text);
}

QByteArray encodeJson(const RowMap& document) {
    const std::string text = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

namespace {

// Opening the database or one of its companion files outside SQLite, even to read it, drops
// the locks SQLite holds on it in this process; writing one would corrupt it.
void refuseDatabaseFiles(const QString& path) {
    const QString target = QFileInfo(path).absoluteFilePath();
    for (const QString& database : {AppPaths::databasePath(), AppPaths::legacyDatabasePath()}) {
        if (database.isEmpty())
            continue;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            const QFileInfo file(database + QLatin1String(suffix));
            if (file.absoluteFilePath() == target ||
                (file.exists() && file.canonicalFilePath() == QFileInfo(path).canonicalFilePath()))
                throw KavrelError(
                    QStringLiteral(
                        "%1 programın kendi veritabanı dosyası; yedek olarak kullanılamaz")
                        .arg(path));
        }
    }
}

} // namespace

QByteArray readFile(const QString& path) {
    refuseDatabaseFiles(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KavrelError(QStringLiteral("%1 okunamadı: %2").arg(path, file.errorString()));
    const qint64 limit = qint64(json_reader::documentLimits().maxBytes);
    if (file.size() > limit)
        throw KavrelError(QStringLiteral("%1 okunamadı: dosya %2 MiB sınırından büyük")
                              .arg(path)
                              .arg(limit / (1024 * 1024)));
    return file.readAll();
}

void writeFileAtomically(const QString& path, const QByteArray& bytes) {
    refuseDatabaseFiles(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw KavrelError(QStringLiteral("%1 yazılamadı: %2").arg(path, file.errorString()));
    // Backups and reports hold the user's finances; a replaced file's wider mode is not kept.
    file.setPermissions(private_files::kOwnerOnly);
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw KavrelError(QStringLiteral("%1 yazılamadı: %2").arg(path, reason));
    }
    // commit() flushes the data to disk before it renames the file over the old one.
    if (!file.commit())
        throw KavrelError(QStringLiteral("%1 yazılamadı: %2").arg(path, file.errorString()));
}

} // namespace document_io
