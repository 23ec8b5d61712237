#include "services/document_writer.h"

#include "core/utils/errors.h"
#include "data/database/sqlite_helper.h"
#include "data/models/row_map.h"

#include <string>

namespace document_writer {

namespace {

constexpr auto kReplace = nlohmann::json::error_handler_t::replace;

std::string dumped(const RowMap& value, Layout layout) {
    return layout == Layout::indented ? value.dump(2, ' ', false, kReplace)
                                      : value.dump(-1, ' ', false, kReplace);
}

// Writes one value that stands `level` containers deep, as the whole tree's dump would:
// its own lines indented by that many steps more. Strings hold no raw line breaks (dump
// escapes them), so every line break in the text starts a line of the value.
void writeNested(const RowMap& value, int level, Layout layout, const Sink& sink) {
    const std::string text = dumped(value, layout);
    if (layout == Layout::compact || level == 0) {
        sink(text);
        return;
    }
    const std::string indent(std::size_t(2 * level), ' ');
    std::string shifted;
    shifted.reserve(text.size() + text.size() / 8);
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         end = text.find('\n', start)) {
        shifted.append(text, start, end + 1 - start);
        shifted += indent;
        start = end + 1;
    }
    shifted.append(text, start);
    sink(shifted);
}

// A JSON array written element by element, at `level` containers deep.
class ArrayWriter {
public:
    ArrayWriter(int level, Layout layout, const Sink& sink)
        : m_level(level)
        , m_layout(layout)
        , m_sink(sink) {}

    void add(const RowMap& element) {
        if (m_layout == Layout::indented) {
            m_sink(m_count == 0 ? "[\n" : ",\n");
            m_sink(std::string(std::size_t(2 * (m_level + 1)), ' '));
        } else {
            m_sink(m_count == 0 ? "[" : ",");
        }
        writeNested(element, m_level + 1, m_layout, m_sink);
        ++m_count;
    }

    void finish() {
        if (m_count == 0) {
            m_sink("[]");
        } else if (m_layout == Layout::indented) {
            m_sink("\n");
            m_sink(std::string(std::size_t(2 * m_level), ' '));
            m_sink("]");
        } else {
            m_sink("]");
        }
    }

private:
    int m_level;
    Layout m_layout;
    const Sink& m_sink;
    int m_count = 0;
};

// The key of a member of the top-level object, with what precedes it.
void writeKey(const char* key, bool first, Layout layout, const Sink& sink) {
    if (layout == Layout::indented) {
        sink(first ? "{\n  \"" : ",\n  \"");
        sink(key);
        sink("\": ");
    } else {
        sink(first ? "{\"" : ",\"");
        sink(key);
        sink("\":");
    }
}

} // namespace

void writeDocument(SqliteHelper& store, const DocumentHeader& header, Layout layout,
                   const Sink& output, std::size_t maxBytes) {
    std::size_t written = 0;
    const Sink sink = [&](std::string_view piece) {
        written += piece.size();
        if (written > maxBytes)
            throw KavrelError(
                QStringLiteral("Belge %1 MiB sınırını aşıyor; bu büyüklükte bir yedek geri "
                               "yüklenemez.")
                    .arg(maxBytes / (1024 * 1024)));
        output(piece);
    };
    writeKey("app", true, layout, sink);
    sink("\"Kavrel\"");
    writeKey("version", false, layout, sink);
    writeNested(RowMap(header.version), 1, layout, sink);
    writeKey("exportedAt", false, layout, sink);
    writeNested(RowMap(row::toStd(header.exportedAt)), 1, layout, sink);

    writeKey("categories", false, layout, sink);
    ArrayWriter categories(1, layout, sink);
    for (const Category& category : store.getCategories())
        categories.add(category.toMap());
    categories.finish();

    writeKey("paymentItems", false, layout, sink);
    ArrayWriter items(1, layout, sink);
    store.forEachPaymentItem(
        true, [&items](const PaymentItem& item) { items.add(item.toDocumentMap()); });
    items.finish();

    if (header.deletedIds) {
        writeKey("deletedPaymentItemIds", false, layout, sink);
        // The map's keys are unique and sorted already: appended without the ordered
        // object's search per key, which made a large map quadratic.
        RowMap deleted = RowMap::object();
        auto& entries = deleted.get_ref<RowMap::object_t&>();
        entries.reserve(std::size_t(header.deletedIds->size()));
        for (auto it = header.deletedIds->cbegin(); it != header.deletedIds->cend(); ++it)
            entries.RowMap::object_t::Container::emplace_back(row::toStd(it.key()),
                                                              RowMap(row::toStd(it.value())));
        writeNested(deleted, 1, layout, sink);
    }
    sink(layout == Layout::indented ? "\n}" : "}");
}

void writeItemList(SqliteHelper& store, bool includeArchived, const ItemJson& toJson,
                   const Sink& sink) {
    ArrayWriter items(0, Layout::indented, sink);
    store.forEachPaymentItem(
        includeArchived, [&items, &toJson](const PaymentItem& item) { items.add(toJson(item)); });
    items.finish();
}

} // namespace document_writer
