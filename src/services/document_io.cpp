#include "services/document_io.h"

#include "core/utils/errors.h"
#include "core/utils/private_files.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace document_io {

namespace {

// The deepest nesting of arrays and objects in the text, stopping once past the limit. A
// scan of the bytes is much cheaper than a parser callback on every value.
int nestingDepth(const QByteArray& text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > kMaxNestingDepth)
                break;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

template <typename Json> Json parseBounded(const QByteArray& text) {
    if (nestingDepth(text) > kMaxNestingDepth)
        throw FormatError(
            QStringLiteral("JSON %1 düzeyden derin iç içe geçmiş").arg(kMaxNestingDepth));
    try {
        return Json::parse(text.cbegin(), text.cend());
    } catch (const nlohmann::json::exception& error) {
        throw FormatError(QStringLiteral("Geçersiz JSON: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace

RowMap parseJson(const QByteArray& text) {
    return parseBounded<RowMap>(text);
}

nlohmann::json parseUnorderedJson(const QByteArray& text) {
    return parseBounded<nlohmann::json>(text);
}

QByteArray encodeJson(const RowMap& document) {
    const std::string text = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KavrelError(QStringLiteral("%1 okunamadı: %2").arg(path, file.errorString()));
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
