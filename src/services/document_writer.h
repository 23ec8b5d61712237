#pragma once

#include "data/models/payment_item.h"
#include "data/models/record_limits.h"

#include <QMap>
#include <QString>

#include <functional>
#include <optional>
#include <string_view>

class SqliteHelper;

// Writes the data set as JSON straight from the store, one plan at a time, in exactly the
// bytes and key order that dumping the whole document tree gives (nlohmann's dump with two
// spaces, or compact), so no whole-document tree is ever built.
namespace document_writer {

// Receives the text piece by piece.
using Sink = std::function<void(std::string_view)>;

enum class Layout { indented, compact };

// The backup document: "app", "version", "exportedAt", "categories", "paymentItems"
// (archived ones included) and, when given, "deletedPaymentItemIds". Throws KavrelError as
// soon as the text would pass `maxBytes` (by default what a restore reads), so no document
// is written that could not be read back.
struct DocumentHeader {
    const char* version = "1.0.0";
    QString exportedAt;
    std::optional<QMap<QString, QString>> deletedIds;
};
void writeDocument(SqliteHelper& store, const DocumentHeader& header, Layout layout,
                   const Sink& sink, std::size_t maxBytes = record_limits::kMaxDocumentBytes);

// The plans alone as a JSON array (indented), each as `toJson` makes it: `kavrelctl list
// --json` prints them in its shape for scripts.
using ItemJson = std::function<RowMap(const PaymentItem&)>;
void writeItemList(SqliteHelper& store, bool includeArchived, const ItemJson& toJson,
                   const Sink& sink);

} // namespace document_writer
