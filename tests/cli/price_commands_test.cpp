// kavrelctl price and show: a new instalment amount from a date on, and the plan with its
// price history.

#include "support/kavrelctl_run.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

// Each test starts from twelve monthly instalments of 199,99 from 5 January 2026, with the first
// one paid. With "now" at 10 February 2026, the 5 February instalment is the next unpaid one.
class PriceCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QFileInfo::exists(kavrelctlPath())) << "kavrelctl not built next to the tests";
        const CliRun added =
            run({"add", "--title", "Netflix", "--category", "cat_digera", "--period", "monthly",
                 "--start", "2026-01-05", "--count", "12", "--instalment", "199,99"});
        ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
        m_id = added.out.trimmed();
        const auto plan = json({"show", m_id, "--json"});
        // installments[0] is the 5 January instalment.
        ASSERT_EQ(run({"pay", QString::fromStdString(plan["installments"][0]["id"])}).exitCode, 0);
    }

    CliRun run(QStringList args) {
        args.prepend(m_dir.path());
        args.prepend(QStringLiteral("--data-dir"));
        return runKavrelctl(
            args, {{QStringLiteral("KAVREL_NOW"), QStringLiteral("2026-02-10T10:00:00")}});
    }
    nlohmann::ordered_json json(const QStringList& args) {
        const CliRun result = run(args);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        return nlohmann::ordered_json::parse(result.out.toStdString());
    }
    // The per-instalment amounts of the fixture's plan, in the order show --json lists them.
    std::vector<double> amounts() {
        std::vector<double> values;
        const auto plan = json({"show", m_id, "--json"});
        for (const auto& installment : plan["installments"])
            values.push_back(installment["amount"].get<double>());
        return values;
    }

    QTemporaryDir m_dir;
    QString m_id;
};

} // namespace

TEST_F(PriceCommands, PriceFromADateAndShowWithTheHistory) {
    // From 5 March, instalments 3 to 12 change, hence "10 taksit". The paid one and the unpaid 5
    // February one keep 199,99.
    const CliRun changed = run({"price", m_id, "229,99", "--from", "2026-03-05"});
    ASSERT_EQ(changed.exitCode, 0) << changed.err.toStdString();
    EXPECT_EQ(changed.out, QStringLiteral("10 taksit 05.03.2026 tarihinden itibaren 229,99 ₺ "
                                          "oldu.\n"));
    const std::vector<double> after = amounts();
    ASSERT_EQ(after.size(), 12u);
    EXPECT_EQ(after[0], 199.99); // paid
    EXPECT_EQ(after[1], 199.99); // before the date
    EXPECT_EQ(after[2], 229.99);
    EXPECT_EQ(after[11], 229.99);

    auto shown = json({"show", m_id, "--json"});
    const auto history = shown["priceHistory"];
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]["date"], "2026-03-05");
    EXPECT_EQ(history[0]["oldAmount"], 199.99);
    EXPECT_EQ(history[0]["newAmount"], 229.99);
    // (229,99 − 199,99) / 199,99 ≈ 15,0015 %, so the tolerance is kept around 15.
    EXPECT_NEAR(history[0]["percent"].get<double>(), 15.0, 0.01);
    EXPECT_EQ(history[0]["text"], "05.03.2026: 199,99 ₺ → 229,99 ₺ (+%15,0)");
    // Apart from the history, the plan is the document's item object as it was.
    shown.erase("priceHistory");
    // Only the list entry with this plan's id is compared.
    for (const auto& item : json({"list", "--json"})) {
        if (item["id"] == m_id.toStdString()) {
            EXPECT_EQ(shown, item);
        }
    }
    // The plain-text show prints the same history line under "Fiyat Geçmişi:".
    EXPECT_TRUE(run({"show", m_id})
                    .out.contains(QStringLiteral(
                        "Fiyat Geçmişi:\n  05.03.2026: 199,99 ₺ → 229,99 ₺ (+%15,0)\n")));

    // Without --from: from the next unpaid instalment (5 February) on.
    ASSERT_EQ(run({"price", m_id, "250"}).exitCode, 0);
    // at() throws if there are fewer than two instalments, instead of reading past the end.
    EXPECT_EQ(amounts().at(1), 250.0);
    EXPECT_EQ(json({"show", m_id, "--json"})["priceHistory"].size(), 1u); // 199,99 → 250
}

// Exit code 2 is for input that cannot be used: text, zero, 30 February. Exit code 1 is for
// well-formed requests that name no plan or leave nothing to change. The last instalment is on 5
// December 2026, so from 6 January 2027 there is nothing left.
TEST_F(PriceCommands, RefusesWhatItCannotDo) {
    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
    };
    const QList<Case> cases{
        {"badAmount", {"price", m_id, "abc"}, 2},
        {"zeroAmount", {"price", m_id, "0"}, 2},
        {"badDate", {"price", m_id, "10", "--from", "2026-02-30"}, 2},
        {"unknownPlan", {"price", "yok", "10"}, 1},
        {"nothingLeft", {"price", m_id, "10", "--from", "2027-01-06"}, 1},
        {"showUnknown", {"show", "yok"}, 1},
    };
    // The snapshot taken before and compared after shows that no refused call changed any amount.
    const std::vector<double> before = amounts();
    for (const Case& c : cases) {
        const CliRun result = run(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name << ": " << result.err.toStdString();
        // Every refusal must explain itself on stderr.
        EXPECT_FALSE(result.err.isEmpty()) << c.name;
    }
    EXPECT_EQ(amounts(), before);
}
