/*
 * Checks json_reader in three ways. json_reader::parse must equal RowMap::parse both as values and
 * as dump text. Each json_reader::Limits field must be refused one step past its bound, with a
 * FormatError carrying a fixed message prefix. parseDocument must hand the elements of certain
 * record lists to an ElementSink and return the rest of the document with those lists emptied.
 * bytes and objectWithKeys build the inputs.
 */
#include "core/utils/errors.h"
#include "services/json_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

QByteArray bytes(const std::string& text) {
    return QByteArray::fromStdString(text);
}

// Builds {"k0":0,...} with count numbered keys, then adds the repeated key with the value "last";
// e.g. (2, "k1") gives {"k0":0,"k1":1,"k1":"last"}.
std::string objectWithKeys(int count, const std::string& repeatedKey = {}) {
    std::string text = "{";
    for (int i = 0; i < count; ++i)
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    if (!repeatedKey.empty())
        text += "\"" + repeatedKey + "\":\"last\",";
    // Turns the trailing comma after the last member into the closing brace.
    text.back() = '}';
    return text;
}

// Whatever nlohmann's own reader makes of a text, ours makes too: the same values, a
// repeated key at its first place with its last value, small and large objects alike.
TEST(JsonReader, readsWhatNlohmannReads) {
    const std::vector<std::string> texts = {
        R"({"b": 1, "a": [true, null, -3, 18446744073709551615, 1.5e-7, "ş\u00e7"], "c": {}})",
        R"({"x": 1, "y": 2, "x": 3})",
        objectWithKeys(40, "k3"), // past the size where keys are found through a hash
        objectWithKeys(5, "k1"),
        R"([[], {}, [[{"deep": [1]}]]])",
        "\"just text\"",
        "12",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 60));
        // Comparing dumps also checks the text both produce, member order included.
        EXPECT_EQ(json_reader::parse(bytes(text)), RowMap::parse(text));
        EXPECT_EQ(json_reader::parse(bytes(text)).dump(), RowMap::parse(text).dump());
    }
    // A leading UTF-8 byte order mark is skipped.
    EXPECT_EQ(json_reader::parse(bytes("\xEF\xBB\xBF{\"a\":1}")), RowMap::parse(R"({"a":1})"));
}

TEST(JsonReader, refusesPastEachLimitWithAReason) {
    json_reader::Limits small;
    small.maxBytes = 1000;
    small.maxDepth = 4;
    small.maxStringBytes = 10;
    small.maxListLength = 5;
    small.maxObjectKeys = 5;
    struct Case {
        const char* name;
        std::string text;
    };
    // Each text is one step past a single limit: 1002 bytes, five levels of nesting, an 11-byte
    // string, an 11-byte key, six list items and six keys.
    const std::vector<Case> cases = {
        {"bytes", "[" + std::string(1000, ' ') + "]"},
        {"depth", "[[[[[1]]]]]"},
        {"string", R"(["01234567890"])"},
        {"key", R"({"01234567890": 1})"},
        {"list", "[1,2,3,4,5,6]"},
        {"keys", objectWithKeys(6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            json_reader::parse(bytes(c.text), small);
            ADD_FAILURE() << "accepted";
        } catch (const FormatError& error) {
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("Belge sınırı aşıldı: ")))
                << error.message().toStdString();
        }
    }
    // Just inside every limit.
    EXPECT_NO_THROW(json_reader::parse(bytes(R"([[[["0123456789",1,2,3,4]]]])"), small));
    // These use the default limits: a syntax error, a number beyond double range and an invalid
    // UTF-8 byte must each throw a FormatError.
    EXPECT_THROW(json_reader::parse(bytes("{\"a\": [1, }")), FormatError);
    EXPECT_THROW(json_reader::parse(bytes("[1e999]")), FormatError);
    EXPECT_THROW(json_reader::parse(bytes("[\"\xff\"]")), FormatError);
}

// The record lists reach the sink one element at a time, wherever the document keeps them;
// everything else stays in the answer, the lists left empty.
TEST(JsonReader, documentListsStreamElementByElement) {
    struct Seen {
        std::string list;
        bool insideData;
        RowMap element;
    };
    std::vector<Seen> seen;
    const json_reader::ElementSink sink = [&seen](std::string_view list, bool insideData,
                                                  RowMap&& element) {
        seen.push_back({std::string(list), insideData, std::move(element)});
    };

    // categories and odemeler are streamed at the top level, and paymentItems only under data, so
    // other.paymentItems and data.x stay put. installments stays inside its element, and the
    // non-object 5 is streamed as it is.
    const RowMap rest =
        json_reader::parseDocument(bytes(R"({"app": "Kavrel", "categories": [{"id": "c"}, 5],
                  "data": {"paymentItems": [{"id": "a", "installments": [{"n": 1}]}], "x": [1]},
                  "other": {"paymentItems": [{"id": "kept"}]},
                  "odemeler": [[1, 2]]})"),
                                   sink);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].list, "categories");
    EXPECT_FALSE(seen[0].insideData);
    EXPECT_EQ(seen[0].element, RowMap::parse(R"({"id": "c"})"));
    EXPECT_EQ(seen[1].element, RowMap(5));
    EXPECT_EQ(seen[2].list, "paymentItems");
    EXPECT_TRUE(seen[2].insideData);
    EXPECT_EQ(seen[2].element, RowMap::parse(R"({"id": "a", "installments": [{"n": 1}]})"));
    EXPECT_EQ(seen[3].list, "odemeler");
    EXPECT_EQ(seen[3].element, RowMap::parse("[1, 2]"));
    EXPECT_EQ(rest, RowMap::parse(R"({"app": "Kavrel", "categories": [],
                                      "data": {"paymentItems": [], "x": [1]},
                                      "other": {"paymentItems": [{"id": "kept"}]},
                                      "odemeler": []})"));

    seen.clear();
    // A bare top-level array streams under the empty list name and leaves an empty array as the
    // answer.
    const RowMap bare = json_reader::parseDocument(bytes(R"([{"id": "a"}, {"id": "b"}])"), sink);
    EXPECT_EQ(bare, RowMap::array());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].list, "");
    EXPECT_EQ(seen[1].element, RowMap::parse(R"({"id": "b"})"));
}

} // namespace
