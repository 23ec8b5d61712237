#include "services/json_reader.h"

#include "core/utils/errors.h"

#include <QString>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace json_reader {

namespace {

using Object = RowMap::object_t;

// Up to this many keys a search of the object is cheaper than a hash of its keys.
constexpr std::size_t kKeysSearchedInPlace = 32;

constexpr std::array<std::string_view, 7> kDocumentLists = {
    "categories", "kategoriler", "paymentItems", "payment_items", "items", "payments", "odemeler"};

QString sizeText(std::size_t bytes) {
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 0) + QStringLiteral(" MiB");
}

// One open array or object on the way down to the value being read.
struct Open {
    RowMap* value = nullptr;
    std::size_t count = 0;    // elements or keys so far
    std::string pendingKey;   // objects: the key of the value to come
    bool streamed = false;    // arrays: elements go to the sink, not into the array
    std::string_view listKey; // arrays: which list, when streamed
    bool insideData = false;  // arrays: the list sits in the top-level "data"
    std::unordered_map<std::string, std::size_t> keyIndex; // objects past kKeysSearchedInPlace
    std::size_t maxKeys = 0;                               // objects
};

// Builds the value as nlohmann's own DOM builder would (the same values, the first
// position and the last value of a repeated key), with the limits checked on the way.
class BoundedBuilder {
public:
    using number_integer_t = RowMap::number_integer_t;
    using number_unsigned_t = RowMap::number_unsigned_t;
    using number_float_t = RowMap::number_float_t;
    using string_t = RowMap::string_t;
    using binary_t = RowMap::binary_t;

    BoundedBuilder(const Limits& limits, const ElementSink* sink)
        : m_limits(limits)
        , m_sink(sink) {}

    bool null() { return put(RowMap(nullptr)); }
    bool boolean(bool value) { return put(RowMap(value)); }
    bool number_integer(number_integer_t value) { return put(RowMap(value)); }
    bool number_unsigned(number_unsigned_t value) { return put(RowMap(value)); }
    bool number_float(number_float_t value, const string_t&) { return put(RowMap(value)); }
    bool string(string_t& value) {
        if (!checkString(value))
            return false;
        return put(RowMap(std::move(value)));
    }
    bool binary(binary_t&) { return fail(QStringLiteral("ikili değer desteklenmiyor")); }

    bool start_object(std::size_t) {
        if (!enter())
            return false;
        // The deleted-plan map, in the top-level object or in its "data" object.
        const std::size_t depth = m_stack.size();
        const bool deletionMap = (depth == 1 || (depth == 2 && m_inData)) &&
                                 m_stack.back().value->is_object() &&
                                 m_stack.back().pendingKey == "deletedPaymentItemIds";
        RowMap* object = place(RowMap::object());
        if (!object)
            return false;
        Open open;
        open.value = object;
        open.maxKeys = deletionMap ? m_limits.maxDeletionMapKeys : m_limits.maxObjectKeys;
        m_stack.push_back(std::move(open));
        return true;
    }

    bool key(string_t& value) {
        if (!checkString(value))
            return false;
        Open& open = m_stack.back();
        if (++open.count > open.maxKeys)
            return fail(QStringLiteral("bir nesnede %1 anahtardan fazlası var").arg(open.maxKeys));
        open.pendingKey = std::move(value);
        return true;
    }

    bool end_object() {
        leave();
        return true;
    }

    bool start_array(std::size_t) {
        if (!enter())
            return false;
        Open open;
        // Lists of records: in the top-level object, in its "data" object, or the top level.
        if (m_sink) {
            const std::size_t depth = m_stack.size();
            if (depth == 0) {
                open.streamed = true;
            } else if (depth == 1 || (depth == 2 && m_inData)) {
                for (const std::string_view name : kDocumentLists) {
                    if (m_stack.back().pendingKey == name) {
                        open.streamed = true;
                        open.listKey = name;
                        open.insideData = depth == 2;
                    }
                }
            }
        }
        open.value = place(RowMap::array());
        if (!open.value)
            return false;
        m_stack.push_back(std::move(open));
        return true;
    }

    bool end_array() {
        leave();
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& error) {
        if (!m_error)
            m_error = QStringLiteral("Geçersiz JSON (bayt %1): %2")
                          .arg(position)
                          .arg(QString::fromUtf8(error.what()));
        return false;
    }

    RowMap takeRoot() { return std::move(m_root); }
    const std::optional<QString>& error() const { return m_error; }

private:
    bool fail(const QString& reason) {
        if (!m_error)
            m_error = QStringLiteral("Belge sınırı aşıldı: ") + reason;
        return false;
    }

    bool checkString(const string_t& value) {
        if (value.size() > m_limits.maxStringBytes)
            return fail(
                QStringLiteral("%1 bayttan uzun bir metin var").arg(m_limits.maxStringBytes));
        return true;
    }

    bool enter() {
        if (int(m_stack.size()) >= m_limits.maxDepth)
            return fail(QStringLiteral("%1 düzeyden derin iç içe geçmiş").arg(m_limits.maxDepth));
        // The top-level object's "data" object may hold the lists instead (a sync record).
        if (m_stack.size() == 1 && m_stack.back().value->is_object() &&
            m_stack.back().pendingKey == "data")
            m_pendingData = true;
        return true;
    }

    // Puts a scalar where the parser stands.
    bool put(RowMap&& value) { return place(std::move(value)) != nullptr; }

    // Stores the value in the open array or object (or as the root) and answers where it
    // now lives. An element of a streamed list lives in a slot of its own until it ends.
    RowMap* place(RowMap&& value) {
        const bool container = value.is_object() || value.is_array();
        if (m_stack.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Open& open = m_stack.back();
        if (open.value->is_array()) {
            if (++open.count > m_limits.maxListLength) {
                fail(QStringLiteral("bir listede %1 öğeden fazlası var")
                         .arg(m_limits.maxListLength));
                return nullptr;
            }
            if (open.streamed) {
                if (!container) {
                    deliver(open, std::move(value));
                    return &m_scratch;
                }
                m_elements.push_back(std::move(value));
                return &m_elements.back();
            }
            open.value->push_back(std::move(value));
            return &open.value->back();
        }
        RowMap* slot = insert(open, std::move(value));
        if (m_pendingData) {
            m_pendingData = false;
            m_inData = slot->is_object();
            m_dataObject = m_inData ? slot : nullptr;
        }
        return slot;
    }

    RowMap* insert(Open& open, RowMap&& value) {
        Object& object = open.value->get_ref<Object&>();
        std::string& key = open.pendingKey;
        if (object.size() < kKeysSearchedInPlace) {
            for (auto& [existing, slot] : object) {
                if (existing == key) {
                    slot = std::move(value);
                    return &slot;
                }
            }
        } else {
            if (open.keyIndex.empty()) {
                open.keyIndex.reserve(object.size() * 2);
                for (std::size_t i = 0; i < object.size(); ++i)
                    open.keyIndex.emplace(object.data()[i].first, i);
            }
            const auto [it, added] = open.keyIndex.emplace(key, object.size());
            if (!added) {
                RowMap& slot = object.data()[it->second].second;
                slot = std::move(value);
                return &slot;
            }
        }
        // Appended without the ordered map's own search, which is what made reading
        // quadratic in the number of keys.
        Object::Container& members = object;
        if (members.size() == members.capacity())
            grow(members);
        members.emplace_back(std::move(key), std::move(value));
        return &members.back().second;
    }

    // The members' keys are constant, so the vector's own growth copies every member, nested
    // values and all; here the values move and only the keys, mostly short, are copied.
    static void grow(Object::Container& members) {
        Object::Container grown;
        grown.reserve(std::max<std::size_t>(4, members.capacity() * 2));
        for (auto& [name, value] : members)
            grown.emplace_back(name, std::move(value));
        members.swap(grown);
    }

    void leave() {
        Open closed = std::move(m_stack.back());
        m_stack.pop_back();
        if (closed.value == m_dataObject) {
            m_inData = false;
            m_dataObject = nullptr;
        }
        if (m_stack.empty() || !m_stack.back().streamed)
            return;
        // A whole element of a streamed list has ended.
        RowMap element = std::move(m_elements.back());
        m_elements.pop_back();
        deliver(m_stack.back(), std::move(element));
    }

    void deliver(const Open& list, RowMap&& element) {
        (*m_sink)(list.listKey, list.insideData, std::move(element));
    }

    const Limits& m_limits;
    const ElementSink* m_sink;
    RowMap m_root;
    RowMap m_scratch;
    std::vector<Open> m_stack;
    std::vector<RowMap> m_elements; // at most one: the element of a streamed list being read
    bool m_pendingData = false;
    bool m_inData = false;
    const RowMap* m_dataObject = nullptr;
    std::optional<QString> m_error;
};

RowMap run(const QByteArray& text, const Limits& limits, const ElementSink* sink) {
    if (std::size_t(text.size()) > limits.maxBytes)
        throw FormatError(QStringLiteral("Belge sınırı aşıldı: %1 büyüklüğünden büyük")
                              .arg(sizeText(limits.maxBytes)));
    const char* begin = text.constData();
    const char* end = begin + text.size();
    if (text.startsWith("\xEF\xBB\xBF"))
        begin += 3;
    BoundedBuilder builder(limits, sink);
    bool ok = false;
    try {
        ok = RowMap::sax_parse(begin, end, &builder);
    } catch (const nlohmann::json::exception& error) {
        throw FormatError(QStringLiteral("Geçersiz JSON: ") + QString::fromUtf8(error.what()));
    }
    if (!ok)
        throw FormatError(builder.error().value_or(QStringLiteral("Geçersiz JSON")));
    return builder.takeRoot();
}

} // namespace

Limits documentLimits() {
    Limits limits;
    limits.maxBytes = record_limits::kMaxDocumentBytes;
    return limits;
}

Limits deletionMapLimits() {
    Limits limits;
    limits.maxObjectKeys = limits.maxDeletionMapKeys;
    return limits;
}

void checkStrings(const RowMap& value, const Limits& limits) {
    const auto tooLong = [&](std::size_t size) {
        if (size > limits.maxStringBytes)
            throw FormatError(QStringLiteral("Belge sınırı aşıldı: %1 büyüklüğünden uzun bir metin")
                                  .arg(sizeText(limits.maxStringBytes)));
    };
    if (value.is_string()) {
        tooLong(value.get_ref<const std::string&>().size());
    } else if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            tooLong(it.key().size());
            checkStrings(it.value(), limits);
        }
    } else if (value.is_array()) {
        for (const RowMap& element : value)
            checkStrings(element, limits);
    }
}

RowMap parse(const QByteArray& text, const Limits& limits) {
    return run(text, limits, nullptr);
}

RowMap parseDocument(const QByteArray& text, const ElementSink& sink, const Limits& limits) {
    return run(text, limits, &sink);
}

} // namespace json_reader
