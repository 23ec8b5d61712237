#include "services/document_io.h"

#include "core/utils/errors.h"

#include <QSaveFile>

namespace document_io {

namespace {

struct TooDeep {};

template <typename Json> Json parseBounded(const QByteArray& text) {
    const auto limitDepth = [](int depth, typename Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start ||
             event == Json::parse_event_t::array_start) &&
            depth >= kMaxNestingDepth)
            throw TooDeep{};
        return true;
    };
    try {
        return Json::parse(text.cbegin(), text.cend(), limitDepth);
    } catch (const TooDeep&) {
        throw FormatError(
            QStringLiteral("JSON %1 düzeyden derin iç içe geçmiş").arg(kMaxNestingDepth));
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

void writeFileAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw KavrelError(QStringLiteral("%1 yazılamadı: %2").arg(path, file.errorString()));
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
