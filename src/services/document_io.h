#pragma once

#include "data/models/row_map.h"

#include <QByteArray>
#include <QString>

// Reading and writing the JSON documents and report files that leave or enter the program.
namespace document_io {

// Deeper documents are refused: ours are five levels deep, and hostile ones must not make
// the recursive encoder or copier run out of stack.
constexpr int kMaxNestingDepth = 64;

// Decodes UTF-8 JSON text (a leading byte-order mark is allowed). Throws FormatError when
// the text is not JSON, not valid UTF-8, nested too deeply or holds an out-of-range number.
RowMap parseJson(const QByteArray& text);

// The same for texts whose key order does not matter; a sorted map keeps decoding of
// objects with many keys fast (the ordered one looks keys up one by one).
nlohmann::json parseUnorderedJson(const QByteArray& text);

// Two-space indentation, UTF-8 without byte-order mark, keys in document order.
QByteArray encodeJson(const RowMap& document);

// The whole file at `path`. Throws KavrelError with the reason.
QByteArray readFile(const QString& path);

// Replaces the file at `path` with `bytes` through a temporary file beside it, so a failed
// write leaves any earlier file untouched. Throws KavrelError with the reason.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace document_io
