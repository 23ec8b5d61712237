#pragma once

#include "data/models/record_limits.h"
#include "data/models/row_map.h"

#include <QByteArray>

#include <cstddef>
#include <functional>
#include <limits>
#include <string_view>

// The one JSON reader for text that comes from outside (backup files, cloud answers,
// documents given to kavrelctl). It is nlohmann's SAX parser with a builder of our own:
// linear in the input (an object's keys are found through a hash once it grows, not by a
// search per key), and bounded, so a hostile text is refused before it costs memory or
// stack. Every refusal throws FormatError with a Turkish reason.
namespace json_reader {

struct Limits {
    std::size_t maxBytes = std::size_t(256) * 1024 * 1024;     // the whole text
    int maxDepth = 64;                                         // nested arrays and objects
    std::size_t maxStringBytes = record_limits::kMaxTextBytes; // one string or key
    std::size_t maxListLength = 1'000'000;                     // elements of one array
    std::size_t maxObjectKeys = 100'000;                       // keys of one object
    // Keys of the deleted-plan map ("deletedPaymentItemIds" of a document): the map is never
    // cut by count, so any fixed number would refuse a document the program wrote; the
    // text's size bounds it.
    std::size_t maxDeletionMapKeys = std::numeric_limits<std::size_t>::max();
};

// Limits for a backup document: any data set the program holds fits (record_limits.h).
Limits documentLimits();
// Limits for the deleted-plan map as the program stores it (one object of any size).
Limits deletionMapLimits();

// Throws FormatError when a string or key anywhere in `value` is longer than
// `limits.maxStringBytes` (a value that was read under wider limits).
void checkStrings(const RowMap& value, const Limits& limits = {});

// The whole value. A leading UTF-8 byte-order mark is allowed.
RowMap parse(const QByteArray& text, const Limits& limits = {});

// Called for each element of a list that is streamed: `listKey` names the list ("" for the
// elements of a top-level array), `insideData` tells whether the list sits in the top-level
// object's "data" object rather than in the top-level object itself.
using ElementSink =
    std::function<void(std::string_view listKey, bool insideData, RowMap&& element)>;

// Reads a backup document and hands the elements of its record lists ("categories",
// "paymentItems" and their other names, also inside "data", or a top-level array) to
// `sink` one by one as they end, so the document is never held whole. The answer is the
// rest of the document, those lists left empty (still arrays, so their presence shows).
RowMap parseDocument(const QByteArray& text, const ElementSink& sink, const Limits& limits = {});

} // namespace json_reader
