// The --json output for scripts: real booleans, arrays, dates with their offset, amounts
// rounded to the currency's minor unit, upcoming rows that refer to their plan.

#include "support/kavrelctl_run.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using Json = nlohmann::ordered_json;

// On top of the seeded sample plans, SetUp adds three monthly plans from 10 February 2025 and pays
// the first instalment of the "Üçte bir" plan.
class ScriptJson : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(run({QStringLiteral("seed")}).exitCode, 0);
        // 1000 in three, and 0.1 + 0.2 per instalment: sums that a double cannot hold exactly.
        m_thirds = add({"--title", "Üçte bir", "--total", "1000", "--count", "3"});
        add({"--title", "Kesir", "--instalment", "0.1", "--count", "3", "--currency", "USD"});
        // JPY is checked with no minor digits by expectScriptShape.
        add({"--title", "Yen", "--total", "1000", "--count", "3", "--currency", "JPY"});
        const Json plan = json({"show", "--json", m_thirds});
        ASSERT_EQ(run({"pay", QString::fromStdString(plan["installments"][0]["id"])}).exitCode, 0);
    }

    // The data folder comes from KAVREL_DATA_DIR instead of a --data-dir option, so the argument
    // lists hold only the command. The expected timestamps below carry +03:00.
    CliRun run(const QStringList& args) {
        // A zone with an offset, so that a missing one shows.
        return runKavrelctl(args,
                            {{QStringLiteral("KAVREL_DATA_DIR"), m_data.path()},
                             {QStringLiteral("KAVREL_NOW"), QStringLiteral("2025-03-15T10:00:00")},
                             {QStringLiteral("TZ"), kTestZone}});
    }

    Json json(const QStringList& args) {
        const CliRun result = run(args);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        // Parses the raw stdout bytes.
        return Json::parse(result.outBytes.toStdString());
    }

    // Each added plan is monthly in cat_arac, starting 10 February 2025. The caller's options come
    // after these fixed ones.
    QString add(QStringList options) {
        options = QStringList{"add",     "--category", "cat_arac",  "--period",
                              "monthly", "--start",    "2025-02-10"} +
                  options;
        const CliRun result = run(options);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        return result.out.trimmed();
    }

    QTemporaryDir m_data;
    QString m_thirds;
};

// Walks every value with its key: "is..." keys are booleans, date keys ISO 8601 with an
// offset or null, amounts whole in the minor unit, list keys arrays.
void expectScriptShape(const Json& value, const std::string& key = {}, int minorDigits = 2) {
    // Compiled once. It requires whole seconds and exactly +03:00, so a timestamp without an
    // offset, or with a "Z", fails.
    static const QRegularExpression withOffset(
        QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\+03:00$)"));
    // An object with "currency": "JPY" checks its amounts with 0 digits. Nested members inherit
    // the digits, so a JPY plan's instalments are checked with 0 as well. An "item" object is
    // reset to 2 so that its own currency decides instead of the row's.
    if (value.is_object()) {
        const int digits =
            value.contains("currency") && value["currency"] == "JPY" ? 0 : minorDigits;
        for (const auto& [name, member] : value.items())
            expectScriptShape(member, name, name == "item" ? 2 : digits);
        return;
    }
    // Elements keep the parent's digits but lose the key. Arrays also return before the array
    // check below, so that check is reached only for scalar values.
    if (value.is_array()) {
        for (const Json& element : value)
            expectScriptShape(element, {}, minorDigits);
        return;
    }
    // Covers any key starting with "is", such as "isPaid" or "isArchived".
    if (key.starts_with("is")) {
        EXPECT_TRUE(value.is_boolean()) << key << " = " << value.dump();
    }
    if (key.ends_with("Date") || key.ends_with("At")) {
        // A number under a date key makes get<std::string>() throw, which also fails the test.
        EXPECT_TRUE(value.is_null() ||
                    withOffset.match(QString::fromStdString(value.get<std::string>())).hasMatch())
            << key << " = " << value.dump();
    }
    if (key == "amount" || key == "totalAmount" || key.ends_with("InTRY")) {
        ASSERT_TRUE(value.is_number() || value.is_null()) << key;
        if (value.is_number()) {
            // 333.33 × 100 = 33333 passes. An unrounded 333.3333 gives 33333.33 and fails, as does
            // 333.33 in JPY. The ASSERT above returns only from this call.
            const double scaled = value.get<double>() * std::pow(10.0, minorDigits);
            EXPECT_NEAR(scaled, std::round(scaled), 1e-6) << key << " = " << value.dump();
        }
    }
    // A list key that reaches this point holds a scalar.
    if (key == "installmentMonths" || key == "reminderThresholds" || key == "subcategories") {
        ADD_FAILURE() << key << " is not an array: " << value.dump();
    }
}

TEST_F(ScriptJson, EveryOutputHasTheScriptShape) {
    const QList<QStringList> commands{{"list", "--json"},
                                      {"list", "--json", "--archived"},
                                      {"show", "--json", m_thirds},
                                      {"upcoming", "--json"},
                                      {"upcoming", "--json", "--expand"},
                                      {"totals", "--json"},
                                      {"history", "--json"},
                                      {"categories", "--json"}};
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(u' ').toStdString());
        expectScriptShape(json(command));
    }

    const Json plan = json({"show", "--json", m_thirds});
    // 1000 / 3 is rounded to the cent.
    EXPECT_EQ(plan["installments"][1]["amount"], 333.33);
    EXPECT_EQ(plan["installments"][0]["isPaid"], true);
    EXPECT_EQ(plan["installments"][1]["isPaid"], false);
    // A due day is local midnight, written with the zone's offset.
    EXPECT_EQ(plan["installments"][0]["dueDate"], "2025-02-10T00:00:00+03:00");
    EXPECT_EQ(plan["reminderThresholds"], Json::parse("[30, 7, 1, 0]"));
    EXPECT_TRUE(plan["installmentMonths"].is_array());

    // The only payment is the one made in SetUp, stamped with KAVREL_NOW and the offset.
    const Json history = json({"history", "--json"});
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]["paymentItemId"], m_thirds.toStdString());
    EXPECT_EQ(history[0]["paidDate"], "2025-03-15T10:00:00+03:00");
}

// Compact rows carry paymentItemId and categoryId. --expand gives the same rows in the same order,
// with the item and category objects embedded, making its output more than four times the compact
// size. --expand without --json is a usage error.
TEST_F(ScriptJson, UpcomingRowsReferToTheirPlanAndExpandOnlyWhenAsked) {
    const CliRun compact = run({"upcoming", "--json"});
    const CliRun expanded = run({"upcoming", "--json", "--expand"});
    const Json rows = Json::parse(compact.outBytes.toStdString());
    const Json full = Json::parse(expanded.outBytes.toStdString());
    ASSERT_EQ(rows.size(), full.size());
    ASSERT_FALSE(rows.empty());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_FALSE(rows[i].contains("item"));
        EXPECT_EQ(rows[i]["paymentItemId"], rows[i]["installment"]["paymentItemId"]);
        EXPECT_EQ(full[i]["item"]["id"], rows[i]["paymentItemId"]);
        EXPECT_EQ(full[i]["category"]["id"], rows[i]["categoryId"]);
    }
    EXPECT_LT(compact.outBytes.size() * 4, expanded.outBytes.size());
    EXPECT_EQ(run({"upcoming", "--expand"}).exitCode, 2);
}

TEST_F(ScriptJson, TotalsAreRoundedSums) {
    const Json totals = json({"totals", "--json"});
    EXPECT_TRUE(totals["currencies"].contains("USD"));
    // The sample subscription's 200 dollars of the year and three times 0.1.
    EXPECT_EQ(totals["currencies"]["USD"], 200.3);
    EXPECT_EQ(totals["currencies"]["JPY"], 1000.0);
}

// The stored shape stays for what other devices read.
TEST_F(ScriptJson, TheSyncDocumentKeepsItsStoredShape) {
    // export-data keeps the stored form: integer flags, the thresholds as a string and createdAt
    // without the +03:00 offset that --json adds.
    const Json document = json({"export-data"});
    const Json& item = document["paymentItems"][0];
    EXPECT_TRUE(item["isArchived"].is_number_integer());
    EXPECT_TRUE(item["reminderThresholds"].is_string());
    EXPECT_TRUE(item["installments"][0]["isPaid"].is_number_integer());
    EXPECT_FALSE(item["createdAt"].get<std::string>().ends_with("+03:00"));
}

} // namespace
