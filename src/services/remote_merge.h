#pragma once

#include "data/models/row_map.h"

#include <QMap>
#include <QString>

class SqliteHelper;

// Folding a remote backup document into the local store without clearing anything: newest
// `updatedAt` wins per category, per item and per instalment, and the deleted-item maps of
// both sides carry deletions between devices. Every write is a remote write.
namespace remote_merge {

using Tombstones = QMap<QString, QString>; // item id -> deletion time (ISO 8601)

// True when the document names another product in "app" (an absent or null marker is ours).
bool hasForeignAppMarker(const RowMap& document);

// Applies the document to the store and answers the merged deleted-item map the caller
// stores once the writes are kept. Throws on a malformed document or a store failure; the
// caller runs it in one transaction so that nothing of a failed merge remains. Items that
// cannot be read are logged and left out.
Tombstones apply(SqliteHelper& store, const RowMap& document, const Tombstones& localTombstones);

} // namespace remote_merge
