#include "services/document_io.h"

#include "core/utils/errors.h"
#include "core/utils/private_files.h"
#include "services/json_reader.h"

#include <QFile>
#include <QSaveFile>

namespace document_io {

RowMap parseJson(const QByteArray& text) {
    return json_reader::parse(text);
}

QByteArray encodeJson(const RowMap& document) {
    const std::string text = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KavrelError(QStringLiteral("%1 okunamadı: %2").arg(path, file.errorString()));
    const qint64 limit = qint64(json_reader::Limits().maxBytes);
    if (file.size() > limit)
        throw KavrelError(QStringLiteral("%1 okunamadı: dosya %2 MiB sınırından büyük")
                              .arg(path)
                              .arg(limit / (1024 * 1024)));
    return file.readAll();
}

void writeFileAtomically(const QString& path, const QByteArray& bytes) {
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
