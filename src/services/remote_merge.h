#pragma once

#include "data/models/row_map.h"
#include "services/tombstones.h"

#include <QList>
#include <QString>

#include <optional>

class SqliteHelper;

// Folding a remote backup document into the local store: newest `updatedAt` wins per
// category, per item and per instalment, the newer version of a plan decides which
// instalments it has, the deleted-item maps of both sides carry deletions between devices, and
// a "wipedAt" mark removes every plan not changed since. Every write is a remote write.
namespace remote_merge {

using Tombstones = tombstones::Map;

// A paid instalment that the newer version of its plan no longer has: kept all the same.
struct KeptPayment {
    QString itemId;
    int installmentNumber = 0;
    bool operator==(const KeptPayment&) const = default;
};

struct Outcome {
    // The merged deleted-item map, to be stored once the writes are kept.
    Tombstones tombstones;
    // Local plans removed because the document's wipe is newer than their last change.
    int wipedItems = 0;
    QList<KeptPayment> keptPayments;
};

// True when the document names another product in "app" (an absent or null marker is ours).
bool hasForeignAppMarker(const RowMap& document);

// The wipe time of the document: its "wipedAt" when that is a text holding a time.
std::optional<DateTime> wipeTime(const RowMap& document);

// Applies the document to the store. Throws on a malformed document or a store failure; the
// caller runs it in one transaction so that nothing of a failed merge remains. Items that
// cannot be read, kept payments and applied wipes are logged.
Outcome apply(SqliteHelper& store, const RowMap& document, const Tombstones& localTombstones);

} // namespace remote_merge
