// kavrelctl driven as a separate process over a temporary data folder.

#include "support/amount_text_cases.h"
#include "support/kavrelctl_run.h"

#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstring>

namespace {

class PlanningCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so no test runs against a missing binary.
        ASSERT_TRUE(QFileInfo::exists(kavrelctlPath())) << "kavrelctl not built next to the tests";
    }

    // Prepending the path and then the flag yields "--data-dir <path> args...", so every call uses
    // this test's own folder. KAVREL_NOW pins "now" to 15 March 2025 10:00, so overdue counts do
    // not depend on the real clock.
    CliRun run(QStringList args) {
        args.prepend(m_dir.path());
        args.prepend(QStringLiteral("--data-dir"));
        return runKavrelctl(
            args, {{QStringLiteral("KAVREL_NOW"), QStringLiteral("2025-03-15T10:00:00")}});
    }

    // A non-zero exit is recorded as a failure, but parsing still runs. Output that is not JSON
    // makes parse() throw, which also fails the test. ordered_json keeps the keys in the order the
    // program printed them.
    nlohmann::ordered_json json(const QStringList& args) {
        const CliRun result = run(args);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        return nlohmann::ordered_json::parse(result.out.toStdString());
    }

    // The due days of the plan's instalments ("2025-01-31", ...).
    QStringList dueDays(const QString& id) {
        // Lists every plan and keeps the first ten characters of each dueDate of the plan with
        // this id, so "2025-01-31T..." becomes "2025-01-31". An unknown id gives an empty list.
        QStringList days;
        for (const auto& item : json({QStringLiteral("list"), QStringLiteral("--json")})) {
            if (item["id"] != id.toStdString())
                continue;
            for (const auto& installment : item["installments"])
                days.append(
                    QString::fromStdString(installment["dueDate"].get<std::string>()).left(10));
        }
        return days;
    }

    QString add(const QStringList& options) {
        const CliRun result = run(QStringList{QStringLiteral("add")} + options);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        // add prints only the new plan's id, so the trimmed stdout is the id.
        return result.out.trimmed();
    }

    QTemporaryDir m_dir;
};

TEST_F(PlanningCommands, SeedOnAFreshFolderGivesTheSixSamplePlansOnce) {
    // Running seed twice checks that a second seed adds nothing.
    EXPECT_EQ(run({QStringLiteral("seed")}).exitCode, 0);
    EXPECT_EQ(json({QStringLiteral("list"), QStringLiteral("--json")}).size(), 6u);
    EXPECT_EQ(run({QStringLiteral("seed")}).exitCode, 0);
    EXPECT_EQ(json({QStringLiteral("list"), QStringLiteral("--json")}).size(), 6u);
    const auto totals = json({QStringLiteral("totals"), QStringLiteral("--json")});
    EXPECT_EQ(totals["overdueCount"], 0); // sample plans start on or after the seeding day
}

TEST_F(PlanningCommands, EachKindOfPlanGetsItsSchedule) {
    const QStringList base{"--category", "cat_arac", "--total", "900"};
    const QString monthly = add(base + QStringList{"--title", "Aylık", "--period", "monthly",
                                                   "--start", "2024-01-31", "--count", "3"});
    // Monthly dates keep the starting day: 31 January, then 29 February (2024 is a leap year),
    // then back to 31 March instead of carrying 29 forward.
    EXPECT_EQ(dueDays(monthly), (QStringList{"2024-01-31", "2024-02-29", "2024-03-31"}));
    const QString yearly = add(base + QStringList{"--title", "Yıllık", "--period", "yearly",
                                                  "--start", "2024-02-29", "--count", "3"});
    // A yearly plan from 29 February falls on 28 February in years that are not leap years.
    EXPECT_EQ(dueDays(yearly), (QStringList{"2024-02-29", "2025-02-28", "2026-02-28"}));
    const QString listed =
        add(base + QStringList{"--title", "MTV", "--period", "customInstallments", "--months",
                               "1,7", "--due-day", "31", "--start", "2025-03-15"});
    // The listed months 1 and 7 fall on day 31 of the start's year. January is therefore scheduled
    // even though it is before the 15 March start.
    EXPECT_EQ(dueDays(listed), (QStringList{"2025-01-31", "2025-07-31"}));
    const QString once =
        add(base + QStringList{"--title", "Ceza", "--period", "oneTime", "--start", "2025-04-30"});
    EXPECT_EQ(dueDays(once), QStringList{"2025-04-30"});
}

TEST_F(PlanningCommands, PayingAndStoppingChangeTheTotals) {
    const QString id = add({"--title", "Kredi", "--category", "cat_daire", "--period", "monthly",
                            "--start", "2025-01-10", "--count", "4", "--instalment", "100"});
    // The folder is fresh, so the only listed plan is the one just added.
    const auto plan = json({QStringLiteral("list"), QStringLiteral("--json")})[0];
    const QString first = QString::fromStdString(plan["installments"][0]["id"].get<std::string>());
    const auto totals = [&] { return json({QStringLiteral("totals"), QStringLiteral("--json")}); };

    auto t = totals();
    // 4 × 100 = 400. With "now" at 15 March, the instalments on the 10th of January, February and
    // March are due and the one on 10 April is not.
    EXPECT_EQ(t["estimatedTotalInTRY"], 400.0);
    EXPECT_EQ(t["overdueCount"], 3); // 10 January, February and March

    // Paying number 1 moves 100 from pending to paid and leaves February and March overdue.
    EXPECT_EQ(run({QStringLiteral("pay"), first}).exitCode, 0);
    t = totals();
    EXPECT_EQ(t["paidTotalInTRY"], 100.0);
    EXPECT_EQ(t["pendingTotalInTRY"], 300.0);
    EXPECT_EQ(t["overdueCount"], 2);

    // Stopping at 3 cancels numbers 3 and 4. What is left is 100 paid plus 100 pending for number
    // 2, which is the only one still overdue.
    EXPECT_EQ(run({QStringLiteral("stop"), id, QStringLiteral("3")}).exitCode, 0);
    t = totals();
    EXPECT_EQ(t["estimatedTotalInTRY"], 200.0); // numbers 3 and 4 cancelled
    EXPECT_EQ(t["pendingTotalInTRY"], 100.0);
    EXPECT_EQ(t["overdueCount"], 1);
}

// Exit code 2 marks input that cannot be parsed (an unknown period, the amount "1,5.0"). Exit code
// 1 marks a well-formed request for an instalment id that does not exist.
TEST_F(PlanningCommands, BadInputIsAUsageErrorUnknownIdsAFailure) {
    EXPECT_EQ(run({"add", "--title", "X", "--category", "cat_arac", "--period", "weekly", "--start",
                   "2025-01-01"})
                  .exitCode,
              2);
    EXPECT_EQ(run({"add", "--title", "X", "--category", "cat_arac", "--period", "monthly",
                   "--start", "2025-01-01", "--total", "1,5.0"})
                  .exitCode,
              2);
    const CliRun unknown = run({QStringLiteral("pay"), QStringLiteral("yok")});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("taksit bulunamadı")));
}

// Each shared amount text is tried both as the total and as the per-instalment amount of a
// two-instalment plan. An accepted instalment amount therefore doubles into the total.
TEST_F(PlanningCommands, AmountsReadAsTheFormReadsThem) {
    QHash<QString, double> expected;
    for (const AmountTextCase& c : amountTextCases()) {
        const QString text = QString::fromUtf8(c.text);
        for (const char* option : {"--total", "--instalment"}) {
            const CliRun result =
                run({"add", "--title", "Tutar", "--category", "cat_arac", "--period", "monthly",
                     "--count", "2", "--start", "2025-04-01", QString::fromLatin1(option), text});
            // An empty value means the text must be rejected, and a rejected add must not create a
            // plan.
            if (!c.value) {
                EXPECT_EQ(result.exitCode, 2) << option << ' ' << c.text;
                EXPECT_TRUE(result.err.contains(QStringLiteral("geçersiz tutar"))) << c.text;
                continue;
            }
            ASSERT_EQ(result.exitCode, 0) << option << ' ' << c.text << result.err.toStdString();
            // Maps each new plan's id to the total it must have.
            expected.insert(result.out.trimmed(),
                            std::strcmp(option, "--total") == 0 ? *c.value : *c.value * 2);
        }
    }
    int seen = 0;
    for (const auto& item : json({QStringLiteral("list"), QStringLiteral("--json")})) {
        const QString id = QString::fromStdString(item["id"].get<std::string>());
        ASSERT_TRUE(expected.contains(id));
        EXPECT_DOUBLE_EQ(item["totalAmount"].get<double>(), expected.value(id));
        ++seen;
    }
    // Every listed plan must be one that was added, with its expected total. The count must match
    // as well, which shows that rejected texts created no plan.
    EXPECT_EQ(seen, expected.size());
}

} // namespace
