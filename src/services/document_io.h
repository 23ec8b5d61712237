#pragma once

#include "data/models/row_map.h"

#include <QByteArray>
#include <QString>

// Reading and writing the JSON documents and report files that leave or enter the program.
namespace document_io {

// Decodes UTF-8 JSON text (a leading byte-order mark is allowed) within the reader's limits
// (json_reader.h). Throws FormatError when the text is not JSON, not valid UTF-8, holds an
// out-of-range number or goes past a limit.
RowMap parseJson(const QByteArray& text);

// Two-space indentation, UTF-8 without byte-order mark, keys in document order.
QByteArray encodeJson(const RowMap& document);

// The whole file at `path`, refused unread when larger than the reader takes
// (json_reader::Limits::maxBytes). Throws KavrelError with the reason.
QByteArray readFile(const QString& path);

// Replaces the file at `path` with `bytes` through a temporary file beside it, so a failed
// write leaves any earlier file untouched. Throws KavrelError with the reason.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace document_io
