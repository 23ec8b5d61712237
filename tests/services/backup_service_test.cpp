/*
 * Exercises the backup service through its fixture, checking five things: restoring JSON documents
 * of several shapes into the store; refusing broken or foreign documents while leaving plans,
 * categories and tombstones as they were; reading and writing the deleted-item map kept in
 * settings; producing the export document and the backup file; and screening documents offered for
 * merge. The helpers at the top build JSON text from the record builders, so cases can splice
 * whole items into arrays and objects as plain strings. Every expected timestamp and file name
 * comes from the fixture's controllable clock, so tests that move it change what later checks
 * expect.
 */
#include "backup_fixture.h"
#include "core/config/setting_keys.h"

#include "core/utils/errors.h"
#include "services/document_io.h"
#include "services/document_writer.h"
#include "support/record_builders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A two-instalment plan in its document form, dumped as compact text so it can be concatenated
// into larger documents.
std::string itemJson(const QString& id) {
    return makeItem(id, 2, QDate(2025, 5, 1)).toDocumentMap().dump();
}

// The name is the fixed prefix plus the id, so "x" yields the name that the expected maps list as
// {"x", "Kategori x"}.
std::string categoryJson(const QString& id) {
    return makeCategory(id, QStringLiteral("Kategori ") + id, DateTime::local(2024, 1, 1))
        .toMap()
        .dump();
}

QByteArray bytes(const std::string& text) {
    return QByteArray::fromStdString(text);
}

// `count` copies of `element`, separated by commas.
std::string repeated(const std::string& element, int count) {
    std::string text;
    // Reserves one comma per copy, one more byte than needed: repeated("{}", 3) gives "{},{},{}",
    // 8 bytes, with 9 reserved.
    text.reserve(std::size_t(count) * (element.size() + 1));
    for (int i = 0; i < count; ++i) {
        // Commas go only between copies, so wrapping the result in brackets gives a valid JSON
        // array, and a count of zero gives an empty string.
        if (i > 0)
            text += ',';
        text += element;
    }
    return text;
}

// `count` auto-renewing plans of the largest schedule, each due for renewal: one paid
// instalment in the past, 1,200 to come with sixteen reminder days each.
std::string renewalBomb(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        // Starting in 2020 puts the first instalment well before the fixture's clock, which the
        // paid first instalment below relies on.
        PaymentItem item = makeItem(QStringLiteral("bomb%1").arg(i), 1, QDate(2020, 1, 1));
        item.isAutoRenew = true;
        // 1,200 instalments sits exactly at the count that tooManyInstalments goes one past, so
        // each plan alone stays in limits.
        item.installmentCount = 1200;
        // Sixteen thresholds, one fewer than the seventeen that tooManyThresholds is refused for.
        item.reminderThresholds = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        item.installments[0].isPaid = true;
        item.reminders.clear();
        if (i > 0)
            text += ',';
        // Each plan is joined with commas only, for the caller to wrap inside a "paymentItems"
        // array.
        text += item.toDocumentMap().dump();
    }
    return text;
}

// The members of an object with `count` distinct keys.
std::string manyKeys(int count) {
    // manyKeys(2) gives "k0":0,"k1":0 with quotes; the caller wraps the result in braces to form
    // an object.
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ',';
        text += "\"k" + std::to_string(i) + "\":0";
    }
    return text;
}

// ---- restore ----

struct RestoreShape {
    // Used both as the parameter's printed form and as the generated test name.
    const char* name;
    std::string document;
    // The value the restore is expected to report, which can differ from the number of entries in
    // the document.
    int count;
    // Expected ids in the order itemIds() reports them.
    QStringList items;
    QMap<QString, QString> categories; // id -> name, beyond or instead of the defaults
};

// GoogleTest picks this overload when printing a parameter, so failures show only the shape's name
// instead of dumping the whole document.
void PrintTo(const RestoreShape& shape, std::ostream* out) {
    *out << shape.name;
}

class RestoreShapes : public BackupFixture, public ::testing::WithParamInterface<RestoreShape> {};

TEST_P(RestoreShapes, restoresWhatTheShapeHolds) {
    // A plan inserted before the restore; since no shape lists "old", each case also shows that
    // restore replaces the data set rather than adding to it.
    store().insertPaymentItem(makeItem(QStringLiteral("old"), 1, QDate(2025, 1, 1)));
    const RestoreShape& shape = GetParam();
    // Passing true allows an empty item list, which the zero-count shapes need to be restored at
    // all.
    const RestoreResult result = service.restoreBackup(bytes(shape.document), true);
    EXPECT_EQ(result.status, RestoreResult::Status::restored) << result.message.toStdString();
    EXPECT_EQ(result.count, shape.count);
    EXPECT_EQ(itemIds(), shape.items);
    // The expected categories are the defaults overlaid with the shape's own.
    QMap<QString, QString> expected;
    for (const Category& category : Category::defaultCategories())
        expected.insert(category.id, category.name);
    // QMap::insert(map) overwrites equal keys, which is how defaultCategoryReplaced expects
    // cat_arac to carry its new name.
    expected.insert(shape.categories);
    QMap<QString, QString> names;
    for (const Category& category : store().getCategories())
        names.insert(category.id, category.name);
    EXPECT_EQ(names, expected);
}

// Built once at namespace scope and shared by the shape values below.
const std::string a = itemJson("a");
const std::string b = itemJson("b");
const std::string x = categoryJson("x");
const std::string y = categoryJson("y");

// bareArray expects the non-object entries 5 and "s" to be skipped. dataWrapper expects the inner
// "data" object to win over the empty top-level list. dataNotObject expects a non-object "data" to
// fall back to the top level. nullFallsThrough expects null values to be passed over key by key:
// "kategoriler" is used, and "items" is taken before "payments", so b is not restored.
// englishCategoriesHideTurkish expects a present "categories" list to make "kategoriler" be
// ignored, even when empty of matches.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RestoreShapes,
    ::testing::Values(
        RestoreShape{"bareArray", "[" + a + ", 5, \"s\", " + b + "]", 2, {"a", "b"}, {}},
        RestoreShape{"dataWrapper",
                     R"({"paymentItems": [], "data": {"categories": [)" + x +
                         R"(], "paymentItems": [)" + a + "]}}",
                     1,
                     {"a"},
                     {{"x", "Kategori x"}}},
        // A repeated id replaces the plan before it: one plan stored, one counted.
        RestoreShape{"repeatedId", "[" + a + ", " + a + "]", 1, {"a"}, {}},
        RestoreShape{"dataNotObject", R"({"data": 5, "paymentItems": [)" + a + "]}", 1, {"a"}, {}},
        RestoreShape{"turkishKeys",
                     R"({"kategoriler": [)" + x + R"(, 7], "odemeler": [)" + a + "," + b + "]}",
                     2,
                     {"a", "b"},
                     {{"x", "Kategori x"}}},
        RestoreShape{"nullFallsThrough",
                     R"({"categories": null, "kategoriler": [)" + x +
                         R"(], "paymentItems": null, "payment_items": null, "items": [)" + a +
                         R"(], "payments": [)" + b + "]}",
                     1,
                     {"a"},
                     {{"x", "Kategori x"}}},
        RestoreShape{"englishCategoriesHideTurkish",
                     R"({"categories": [)" + x + R"(], "kategoriler": [)" + y +
                         R"(], "paymentItems": []})",
                     0,
                     {},
                     {{"x", "Kategori x"}}},
        RestoreShape{"defaultCategoryReplaced",
                     R"({"categories": [{"id": "cat_arac", "name": "Otomobil", "iconKey": "x",)"
                     R"( "colorHex": "000000"}], "items": []})",
                     0,
                     {},
                     {{"cat_arac", "Otomobil"}}}),
    [](const ::testing::TestParamInfo<RestoreShape>& info) { return info.param.name; });

TEST_F(BackupFixture, restoreStampsItemsAndInstalmentsButKeepsTheRest) {
    const PaymentItem original = makeItem(QStringLiteral("a"), 3, QDate(2025, 5, 1));
    const Category category = makeCategory(QStringLiteral("x"), QStringLiteral("X"),
                                           DateTime::parse(u"2024-06-01T08:00:00.000Z").value());
    // A tombstone stored before the restore, so the last checks can show that restore clears the
    // deleted-item map.
    settings.setString(SettingKeys::deletedPaymentIds.key(), R"({"gone":"2025-01-01"})");
    // An arbitrary clock time, so the stamp written by the restore can be told apart from the
    // builders' timestamps.
    clock.set(DateTime::utc(QDate(2025, 4, 2), 1'234'567));

    const std::string document = R"({"categories": [)" + category.toMap().dump() +
                                 R"(], "paymentItems": [)" + original.toDocumentMap().dump() + "]}";
    // restoreJsonBackup answers the number of plans restored, or -1 on refusal.
    ASSERT_EQ(service.restoreJsonBackup(bytes(document)), 1);

    // The clock is not moved after the restore, so this is the time the restore stamped.
    const DateTime restoredAt = Clock::nowUtc();
    const PaymentItem restored = store().getAllPaymentItems(true).constFirst();
    // Only updatedAt is restamped; createdAt must come through unchanged.
    EXPECT_EQ(restored.updatedAt, restoredAt);
    EXPECT_EQ(restored.createdAt, original.createdAt);
    ASSERT_EQ(restored.installments.size(), 3);
    for (qsizetype i = 0; i < 3; ++i) {
        EXPECT_EQ(restored.installments[i].updatedAt, restoredAt);
        // Putting the original stamp back and comparing whole instalments shows the stamp is the
        // only field the restore changed.
        EXPECT_EQ(restored.installments[i].copyWith(original.installments[i].updatedAt),
                  original.installments[i]);
    }
    EXPECT_EQ(restored.reminders, original.reminders);
    // Restored categories come after the four defaults, so the restored one is last.
    EXPECT_EQ(store().getCategories().constLast(), category);
    EXPECT_TRUE(service.getDeletedPaymentIds().isEmpty());
    // A restore queues nothing for sync.
    EXPECT_EQ(count("SELECT count(*) FROM sync_queue"), 0);
}

// Refused or broken documents answer -1 and leave the earlier data set and tombstones as
// they were, however far the reading got.
TEST_F(BackupFixture, refusedDocumentsChangeNothing) {
    // One stored plan and one tombstone form the earlier state that every case must leave intact.
    store().insertPaymentItem(makeItem(QStringLiteral("keep"), 2, QDate(2025, 1, 1)));
    service.recordDeletedPaymentId(QStringLiteral("gone"));
    const QList<PaymentItem> before = store().getAllPaymentItems(true);

    // 100,000 nested arrays: a reader must refuse this depth rather than recurse through it.
    std::string deep(100'000, '[');
    deep += std::string(100'000, ']');
    const std::string good = itemJson("new");
    // Cases where the item list is otherwise valid include a good plan first, so refusal must undo
    // work already done on earlier entries, not only stop before the first one.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"number", "5"},
        {"string", "\"text\""},
        {"null", "null"},
        {"empty", ""},
        {"notJson", "{\"paymentItems\": ["},
        {"deepNesting", deep},
        {"deepInsideItem", R"({"paymentItems": [{"id": "z", "notes": )" + std::string(200, '[') +
                               std::string(200, ']') + "}]}"},
        {"hugeNumber", R"({"paymentItems": [{"id": "z", "totalAmount": 1e999}]})"},
        {"invalidUtf8", "{\"paymentItems\": [{\"id\": \"z\", \"title\": \"\xff\xfe\"}]}"},
        {"textAmount", R"({"paymentItems": [)" + good + R"(, {"id": "z", "totalAmount": "abc"}]})"},
        {"realCount",
         R"({"paymentItems": [)" + good + R"(, {"id": "z", "installmentCount": 2.5}]})"},
        {"badReminder",
         R"({"paymentItems": [)" + good + R"(, {"id": "z", "reminders": [{"id": "r"}]}]})"},
        {"badCategory",
         R"({"categories": [{"id": "c", "name": 5}], "paymentItems": [)" + good + "]}"},
        // No recognised item list, or one of the wrong type: nothing to restore from.
        {"emptyObject", "{}"},
        {"onlyCategories", R"({"categories": []})"},
        {"itemsNotAList", R"({"paymentItems": {"a": 1}})"},
        {"firstNonNullNotAList",
         R"({"paymentItems": null, "payments": "x", "odemeler": [)" + good + "]}"},
        {"emptyData", R"({"data": {}})"},
        // Past the limits of one plan or of the reader.
        {"hugeInstalmentCount",
         R"({"paymentItems": [)" + good + R"(, {"id": "z", "installmentCount": 2000000000}]})"},
        {"tooManyInstalments",
         R"({"paymentItems": [{"id": "z", "installments": [)" + repeated("{}", 1201) + "]}]}"},
        {"tooManyThresholds", R"({"paymentItems": [{"id": "z", "reminderThresholds": ")" +
                                  repeated("1", 17) + R"("}]})"},
        {"longText", R"({"paymentItems": [{"id": "z", "notes": ")" +
                         std::string(1024 * 1024 + 1, 'x') + R"("}]})"},
        // Not a document of ours: items without an id or a title, another program's data.
        {"packageList",
         R"([{"name":"eslint","version":"8.0.0"},{"name":"react","version":"18.2.0"}])"},
        {"blankItems", "[" + repeated("{}", 1000) + "]"},
        {"itemWithoutTitle", R"({"paymentItems": [)" + good + R"(, {"id": "z"}]})"},
        {"categoryWithoutId",
         R"({"categories": [{"name": "Adsız"}], "paymentItems": [)" + good + "]}"},
        {"otherApp", R"({"app": "Başka Uygulama", "paymentItems": [)" + good + "]}"},
        // In limits one by one, past them together: renewing these plans would write more
        // than one pass may.
        {"renewalBomb", R"({"paymentItems": [)" + renewalBomb(10) + "]}"},
        {"longList",
         R"({"paymentItems": [)" + good + "], \"other\": [" + repeated("0", 1'000'001) + "]}"},
        {"manyKeys",
         R"({"paymentItems": [)" + good + R"(], "other": {)" + manyKeys(100'001) + "}}"},
    };
    // Diagnostics are cleared per case so the logged() check below belongs to this document alone.
    for (const auto& [name, document] : cases) {
        SCOPED_TRACE(name);
        diagnostics.clear();
        EXPECT_EQ(service.restoreJsonBackup(bytes(document)), -1);
        EXPECT_EQ(store().getAllPaymentItems(true), before);
        // Four is the number of default categories, so no refused document may add or remove any.
        EXPECT_EQ(categoryIds().size(), 4);
        EXPECT_TRUE(service.getDeletedPaymentIds().contains(QStringLiteral("gone")));
        EXPECT_TRUE(logged(QStringLiteral("Restore JSON backup error: "))) << name;
    }
}

// An empty item list would empty the data set: refused until the caller confirms it.
TEST_F(BackupFixture, emptyItemListRestoresOnlyWhenAllowed) {
    // The same empty list in three shapes: bare array, top-level key, and inside a "data" wrapper.
    const std::vector<std::string> empties = {"[]", R"({"paymentItems": []})",
                                              R"({"data": {"categories": [], "items": []}})"};
    for (const std::string& document : empties) {
        SCOPED_TRACE(document);
        // Reinserted on every pass because the confirmed restore at the end of the previous pass
        // emptied the store.
        store().insertPaymentItem(makeItem(QStringLiteral("keep"), 2, QDate(2025, 1, 1)));
        // restoreJsonBackup has no confirmation, so an empty list is always refused there.
        EXPECT_EQ(service.restoreJsonBackup(bytes(document)), -1);
        // Without the second argument restoreBackup asks for confirmation and carries a message
        // for the user, leaving "keep" in place.
        const RestoreResult asked = service.restoreBackup(bytes(document));
        EXPECT_EQ(asked.status, RestoreResult::Status::needsEmptyConfirmation);
        EXPECT_FALSE(asked.message.isEmpty());
        EXPECT_EQ(itemIds(), QStringList{"keep"});

        const RestoreResult allowed = service.restoreBackup(bytes(document), true);
        EXPECT_EQ(allowed.status, RestoreResult::Status::restored);
        EXPECT_EQ(allowed.count, 0);
        EXPECT_TRUE(itemIds().isEmpty());
    }
}

TEST_F(BackupFixture, restoreThatFailsInTheStoreRollsBack) {
    store().insertPaymentItem(makeItem(QStringLiteral("keep"), 2, QDate(2025, 1, 1)));
    // The trigger aborts only the insert of "boom". Because "a" comes first in the document,
    // "keep" surviving proves the whole restore is undone, including the insert of "a" and the
    // removal of the earlier data.
    store().database().exec("CREATE TRIGGER refuse BEFORE INSERT ON payment_items "
                            "WHEN NEW.id = 'boom' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const std::string document = "[" + itemJson("a") + "," + itemJson("boom") + "]";
    EXPECT_EQ(service.restoreJsonBackup(bytes(document)), -1);
    EXPECT_EQ(itemIds(), QStringList{"keep"});
    EXPECT_TRUE(logged(QStringLiteral("Restore JSON backup error: ")));
}

// ---- deleted-item map ----

TEST_F(BackupFixture, deletedMapReadsTolerantly) {
    // A reader that finds text that is not JSON, or JSON that is not an object, yields an empty
    // map instead of failing.
    const QString key = SettingKeys::deletedPaymentIds.key();
    settings.setString(key, QStringLiteral("not json"));
    EXPECT_TRUE(service.getDeletedPaymentIds().isEmpty());
    settings.setString(key, QStringLiteral("[1, 2]"));
    EXPECT_TRUE(service.getDeletedPaymentIds().isEmpty());
    settings.setString(key, R"({"a": "2025-01-01T00:00:00.000Z", "b": 5, "c": null})");
    // Numbers are kept as their text and null becomes an empty string, so every entry survives the
    // read.
    const QMap<QString, QString> expected{{"a", "2025-01-01T00:00:00.000Z"}, {"b", "5"}, {"c", ""}};
    EXPECT_EQ(service.getDeletedPaymentIds(), expected);

    service.saveDeletedPaymentIds({{"z", "t"}});
    // Saving writes compact JSON with no spaces and replaces the stored map as a whole.
    EXPECT_EQ(settings.getString(key), QStringLiteral(R"({"z":"t"})"));
}

// The map is never cut by count: past the reader's old key limit it must still read back, or
// the next deletion would save it as that one id alone and other devices would bring back
// every plan it named. The documents that carry it must read back as well.
TEST_F(BackupFixture, deletedMapOfAnySizeSurvivesTheNextDeletionAndTheDocuments) {
    QMap<QString, QString> many;
    // Six-digit zero padding keeps the ids distinct and ordered; i = 100000 already fills all six
    // digits, giving id100000.
    for (int i = 0; i < 100'001; ++i)
        many.insert(QStringLiteral("id%1").arg(i, 6, 10, QLatin1Char('0')),
                    QStringLiteral("2025-03-01T00:00:00.000Z"));
    service.saveDeletedPaymentIds(many);
    // Recording reads the saved map back first, so the size check below fails if any of the
    // 100,001 entries was lost on that read.
    service.recordDeletedPaymentId(QStringLiteral("new"));
    ASSERT_EQ(service.getDeletedPaymentIds().size(), many.size() + 1);

    TempDatabase other;
    MemorySettingsStore otherSettings;
    BackupService merging(other.helper(), otherSettings);
    // Export, parse and merge into an empty store and settings: the merge must carry the whole map
    // across.
    ASSERT_TRUE(merging.smartMergeFromRemote(document_io::parseJson(service.exportDocumentJson())));
    EXPECT_EQ(merging.getDeletedPaymentIds(), service.getDeletedPaymentIds());
}

// ---- documents and the backup file ----

TEST_F(BackupFixture, exportDataMapHasTheDocumentKeysInOrder) {
    PaymentItem older = makeItem(QStringLiteral("older"), 1, QDate(2025, 1, 1));
    // Moving the clock gives "newer" later timestamps than "older", which decides their order in
    // the export.
    clock.advanceSecs(60);
    PaymentItem newer = makeItem(QStringLiteral("newer"), 2, QDate(2025, 1, 1));
    // Archived, yet the export below still lists it: two items are expected.
    older.isArchived = true;
    store().insertPaymentItem(older);
    store().insertPaymentItem(newer);
    service.recordDeletedPaymentId(QStringLiteral("gone"));

    const RowMap document = service.exportDataMap();
    std::vector<std::string> keys;
    for (auto it = document.begin(); it != document.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"app", "version", "exportedAt", "categories",
                                              "paymentItems", "deletedPaymentItemIds"}));
    EXPECT_EQ(document["app"], "Kavrel");
    EXPECT_EQ(document["version"], "1.3.1");
    // The export time is the fixture's clock after the 60-second advance, written in UTC with
    // milliseconds.
    EXPECT_EQ(document["exportedAt"], "2025-03-10T12:01:00.000Z");
    EXPECT_EQ(document["categories"].size(), 4u);
    ASSERT_EQ(document["paymentItems"].size(), 2u);
    EXPECT_EQ(document["paymentItems"][0], store().getAllPaymentItems(true)[0].toDocumentMap());
    EXPECT_EQ(document["paymentItems"][0]["id"], "newer");
    // The tombstone carries the time it was recorded, the same clock reading as exportedAt.
    EXPECT_EQ(document["deletedPaymentItemIds"], RowMap({{"gone", "2025-03-10T12:01:00.000Z"}}));

    service.saveDeletedPaymentIds({});
    // An empty map is still written as a JSON object, not as null or an array.
    EXPECT_TRUE(service.exportDataMap()["deletedPaymentItemIds"].is_object());
}

// The documents are written straight from the store; they must be byte for byte what
// dumping the whole tree gives, key order included, for the phone edition and old readers.
TEST_F(BackupFixture, streamedDocumentsMatchTheWholeTreeByteForByte) {
    PaymentItem plain = makeItem(QStringLiteral("plain"), 3, QDate(2025, 5, 1));
    // Newline, quotes, backslash, non-ASCII letters and an emoji, to check that string escaping
    // matches the tree dump byte for byte.
    plain.notes = QStringLiteral("Çok satırlı\nnot \"tırnaklı\" \\ ve 🎉");
    // 0.1 + 0.2 is not exactly 0.3 as a double, so number formatting must match the tree dump to
    // the last digit.
    plain.totalAmount = 0.1 + 0.2;
    clock.advanceSecs(1);
    // A plan with no instalments, to check an empty list is written the same way.
    PaymentItem empty = makeItem(QStringLiteral("empty"), 0, QDate(2025, 5, 1));
    empty.isArchived = true;
    store().insertPaymentItem(plain);
    store().insertPaymentItem(empty);
    store().insertCategory(
        makeCategory(QStringLiteral("x"), QStringLiteral("Ev & \"Bahçe\""), Clock::nowUtc()));
    service.recordDeletedPaymentId(QStringLiteral("gone"));

    // Builds the whole document as one tree in the same key order; dumping it is the reference the
    // streamed output must equal.
    const auto expected = [this](const char* version, const QString& exportedAt, bool withDeleted) {
        RowMap document = RowMap::object();
        document["app"] = "Kavrel";
        document["version"] = version;
        document["exportedAt"] = row::toStd(exportedAt);
        document["categories"] = RowMap::array();
        for (const Category& category : store().getCategories())
            document["categories"].push_back(category.toMap());
        document["paymentItems"] = RowMap::array();
        for (const PaymentItem& item : store().getAllPaymentItems(true))
            document["paymentItems"].push_back(item.toDocumentMap());
        if (withDeleted) {
            document["deletedPaymentItemIds"] = RowMap::object();
            for (const auto& [id, time] : service.getDeletedPaymentIds().asKeyValueRange())
                document["deletedPaymentItemIds"][row::toStd(id)] = row::toStd(time);
        }
        return document;
    };
    // The export document: version 1.3.1, UTC time, the deleted-item map, compact text.
    EXPECT_EQ(service.exportDocumentJson().toStdString(),
              expected("1.3.1", Clock::nowUtc().toIso(), true).dump());
    // The backup file: version 1.0.0, local time, no deleted-item map, indented by two spaces.
    EXPECT_EQ(service.backupFileJson().toStdString(),
              expected("1.0.0", Clock::now().toIso(), false).dump(2));

    // An empty store: empty lists and map.
    TempDatabase fresh;
    MemorySettingsStore freshSettings;
    BackupService freshService(fresh.helper(), freshSettings);
    const RowMap freshDocument = document_io::parseJson(freshService.exportDocumentJson());
    // Even with nothing stored, the lists and the map are present, as an empty array and an empty
    // object.
    EXPECT_EQ(freshDocument["paymentItems"], RowMap::array());
    EXPECT_EQ(freshDocument["deletedPaymentItemIds"], RowMap::object());
}

TEST_F(BackupFixture, backupFileIsWrittenWhereTheDialogSays) {
    store().insertPaymentItem(makeItem(QStringLiteral("a"), 2, QDate(2025, 5, 1)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("yedek.json"));
    {
        // A large file already at the target path; the exact start and end checks below show it is
        // fully replaced, with no tail of the old bytes left.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(1'000'000, 'x'));
    }
    dialogs.setNextFileName(path);

    EXPECT_EQ(service.createJsonBackup(), path);
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].title, QStringLiteral("JSON Yedeğini Kaydet"));
    // The proposed name is built from the clock's local time.
    EXPECT_EQ(dialogs.requests()[0].proposedName,
              QStringLiteral("Kavrel_Yedek_20250310_150000.json"));
    EXPECT_EQ(dialogs.requests()[0].extensions, QStringList{"json"});
    // The written file is shown to the user only after a successful write.
    EXPECT_EQ(files.shown, QStringList{path});

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("{\n  \"app\": \"Kavrel\",\n  \"version\": \"1.0.0\",\n"
                                "  \"exportedAt\": \"2025-03-10T15:00:00.000\",\n"
                                "  \"categories\": [\n    {\n      \"id\": \"cat_arac\",\n"
                                "      \"name\": \"Araç\","));
    EXPECT_TRUE(text.endsWith("  ]\n}"));
    const RowMap document = document_io::parseJson(text);
    EXPECT_FALSE(document.contains("deletedPaymentItemIds"));
    EXPECT_EQ(document["paymentItems"][0], store().getAllPaymentItems(true)[0].toDocumentMap());
    // Exactly one file in the folder: nothing else is left beside the backup.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files) == QStringList{"yedek.json"});
}

TEST_F(BackupFixture, cancelledOrFailedBackup) {
    // With no file name set for the fake dialog, the save counts as cancelled: an empty path,
    // nothing shown and nothing logged.
    EXPECT_EQ(service.createJsonBackup(), QString());
    EXPECT_TRUE(files.shown.isEmpty());
    EXPECT_TRUE(diagnostics.isEmpty());

    QTemporaryDir dir;
    // A path inside a folder that does not exist makes the write fail, which throws and is logged.
    dialogs.setNextFileName(dir.filePath(QStringLiteral("missing/yedek.json")));
    EXPECT_THROW(service.createJsonBackup(), KavrelError);
    EXPECT_TRUE(logged(QStringLiteral("JSON backup creation error: ")));
    EXPECT_TRUE(files.shown.isEmpty());

    // A service built without dialogs cannot ask for a path and throws.
    BackupService withoutDialogs(store(), settings);
    EXPECT_THROW(withoutDialogs.createJsonBackup(), KavrelError);
}

// A document past the size a restore reads is refused while it is written, not later when
// the user needs it back.
TEST_F(BackupFixture, documentPastTheReadLimitIsRefusedWhileWritten) {
    PaymentItem item = makeItem(QStringLiteral("a"), 3, QDate(2025, 5, 1));
    item.notes = QString(4000, QLatin1Char('n'));
    store().insertPaymentItem(item);
    // Writes the indented layout with no deleted-item map into a buffer, refusing output larger
    // than maxBytes.
    const auto write = [this](std::size_t maxBytes) {
        QByteArray bytes;
        document_writer::writeDocument(
            store(), {"1.0.0", QStringLiteral("t"), std::nullopt},
            document_writer::Layout::indented,
            [&bytes](std::string_view piece) {
                bytes.append(piece.data(), qsizetype(piece.size()));
            },
            maxBytes);
        return bytes;
    };
    const QByteArray whole = write(record_limits::kMaxDocumentBytes);
    // A limit equal to the document's exact size must pass and give the same bytes, so the check
    // is "greater than", not "greater or equal".
    EXPECT_EQ(write(std::size_t(whole.size())), whole);
    try {
        // One byte under the size must throw; reaching the next line means it was written anyway.
        write(std::size_t(whole.size()) - 1);
        ADD_FAILURE() << "written";
    } catch (const KavrelError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("geri yüklenemez")))
            << error.message().toStdString();
    }
}

// What one device writes, another reads back: by restore (stamped anew) and by merge (as is).
TEST_F(BackupFixture, exportedDocumentsReadBack) {
    PaymentItem item = makeItem(QStringLiteral("a"), 3, QDate(2025, 5, 1));
    item.notes = QStringLiteral("Not \"tırnaklı\" ve çok satırlı\nikinci satır");
    item.totalAmount = 1234.5;
    item.installments[1].isPaid = true;
    // A paid date with microseconds, to check the time survives the round trip as the writer and
    // reader handle it.
    item.installments[1].paidDate = DateTime::parse(u"2025-05-02T10:11:12.345678Z");
    store().insertPaymentItem(item);
    store().insertCategory(makeCategory(QStringLiteral("x"), QStringLiteral("X"), Clock::nowUtc()));
    const QByteArray file = service.backupFileJson();
    const RowMap cloud = service.exportDataMap();

    TempDatabase other;
    MemorySettingsStore otherSettings;
    BackupService restoring(other.helper(), otherSettings);
    // An hour later than the export, so the restore's fresh stamps differ from the originals and
    // the comparison below has to undo them.
    clock.advanceSecs(3600);
    ASSERT_EQ(restoring.restoreJsonBackup(file), 1);
    const PaymentItem restored = other->getAllPaymentItems(true).constFirst();
    QList<Installment> unstamped;
    for (qsizetype i = 0; i < restored.installments.size(); ++i)
        unstamped.append(restored.installments[i].copyWith(item.installments[i].updatedAt));
    // With the original stamps put back on the item and its instalments, the restored plan must
    // equal the exported one in every other field.
    EXPECT_EQ(restored.copyWith(item.updatedAt, unstamped), item);
    EXPECT_EQ(other->getCategories(), store().getCategories());

    TempDatabase merged;
    BackupService merging(merged.helper(), otherSettings);
    // A merge takes the cloud map as is, so the items must match exactly, stamps included.
    ASSERT_TRUE(merging.smartMergeFromRemote(cloud));
    EXPECT_EQ(merged->getAllPaymentItems(true), store().getAllPaymentItems(true));
    EXPECT_EQ(merged->getCategories().constLast(), store().getCategories().constLast());
}

} // namespace

// A document the user gives to merge that is not ours is refused with its reason.
TEST_F(BackupFixture, mergeRefusesDocumentsThatAreNotOurs) {
    const std::string good = itemJson("a");
    const std::vector<std::pair<const char*, std::string>> refused = {
        {"array", "[" + good + "]"},
        {"otherApp", R"({"app": "Başka", "paymentItems": [)" + good + "]}"},
        {"itemWithoutId", R"({"paymentItems": [)" + good + R"(, {"title": "x"}]})"},
        {"itemWithoutTitle", R"({"paymentItems": [)" + good + R"(, {"id": "x"}]})"},
        {"blankItem", R"({"paymentItems": [{}]})"},
        {"categoryWithoutId", R"({"categories": [{"name": "x"}], "paymentItems": []})"},
        {"itemsNotAList", R"({"paymentItems": {"a": 1}})"},
    };
    for (const auto& [name, document] : refused) {
        SCOPED_TRACE(name);
        // mergeRefusal answers a reason when it refuses a document and an empty optional when it
        // accepts one.
        const auto reason = service.mergeRefusal(RowMap::parse(document));
        ASSERT_TRUE(reason);
        EXPECT_FALSE(reason->isEmpty());
    }
    // A document naming this app, with a proper category list and an item with id and title, is
    // accepted.
    EXPECT_FALSE(service.mergeRefusal(
        RowMap::parse(R"({"app": "Kavrel", "categories": [], "paymentItems": [)" + good + "]}")));
}
