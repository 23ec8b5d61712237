// kavrelctl's command line: help, version, option forms and where each answer goes.

#include "support/kavrelctl_run.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CommandLine : public ::testing::Test {
protected:
    // Each run uses the test's own data folder and a fixed current time.
    CliRun run(const QStringList& args) {
        return runKavrelctl(
            args, {{QStringLiteral("KAVREL_DATA_DIR"), m_data.path()},
                   {QStringLiteral("KAVREL_NOW"), QStringLiteral("2025-03-15T10:00:00")}});
    }

    QTemporaryDir m_data;
};

// --version and both spellings of help exit 0 and write only to standard output.
TEST_F(CommandLine, HelpAndVersionGoToStandardOutput) {
    const CliRun version = run({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QStringLiteral("kavrelctl 1.3.5\n"));

    for (const QString& option : {QStringLiteral("-h"), QStringLiteral("--help")}) {
        const CliRun help = run({option});
        EXPECT_EQ(help.exitCode, 0) << option.toStdString();
        EXPECT_TRUE(help.err.isEmpty());
        // The main help must contain the usage line, the global options, each listed command at
        // the start of a line, and the exit-code section.
        for (const char* text : {"Kullanım: kavrelctl", "--version", "--data-dir KLASÖR",
                                 "\n  list ", "\n  upcoming ", "\n  history ", "Çıkış kodları:"})
            EXPECT_TRUE(help.out.contains(QString::fromUtf8(text))) << text;
    }

    // A command's own help: one line per option, with its value name.
    const CliRun totals = run({QStringLiteral("totals"), QStringLiteral("-h")});
    EXPECT_EQ(totals.exitCode, 0);
    EXPECT_TRUE(totals.out.contains(QStringLiteral("Kullanım: kavrelctl totals [--year YIL] "
                                                   "[--json]")))
        << totals.out.toStdString();
    EXPECT_TRUE(totals.out.contains(QStringLiteral("\n      --year YIL  ")))
        << totals.out.toStdString();
    EXPECT_TRUE(totals.out.contains(QStringLiteral("\n  -h, --help ")));
}

TEST_F(CommandLine, BadUsageExitsTwoWithTheReasonAndTheUsageOnStandardError) {
    // One bad command line, with part of the reason and part of the usage text; both must appear
    // on standard error.
    struct Case {
        QStringList args;
        const char* reason;
        const char* usage;
    };
    const Case cases[] = {
        {{"--bogus"}, "kavrelctl: bilinmeyen seçenek: --bogus", "Kullanım: kavrelctl [--data-dir"},
        {{"--data-dir"}, "--data-dir bir değer bekliyor", "Kullanım: kavrelctl [--data-dir"},
        {{"bogus"}, "bilinmeyen komut: bogus", "kavrelctl --help"},
        {{"list", "--bogus"},
         "kavrelctl list: bilinmeyen seçenek: --bogus",
         "Kullanım: kavrelctl list [--archived]"},
        {{"list", "-x"}, "bilinmeyen seçenek: -x", "Kullanım: kavrelctl list"},
        {{"list", "--json=1"}, "--json değer almaz", "Kullanım: kavrelctl list"},
        {{"totals", "--year"}, "--year bir değer bekliyor", "Kullanım: kavrelctl totals"},
        {{"pay"}, "kavrelctl pay: eksik argüman: TAKSIT_ID", "Kullanım: kavrelctl pay TAKSIT_ID"},
        {{"pay", "a", "b"}, "fazla argüman: b", "Kullanım: kavrelctl pay TAKSIT_ID"},
        {{"stop", "plan"}, "eksik argüman: NUMARA", "Kullanım: kavrelctl stop PLAN_ID NUMARA"},
        {{"seed", "extra"}, "fazla argüman: extra", "Kullanım: kavrelctl seed"},
        {{"update"}, "--check gerekli", "Kullanım: kavrelctl update --check"},
    };
    // Each case must exit 2 with nothing on standard output, and the joined arguments label any
    // failure.
    for (const Case& c : cases) {
        const CliRun result = run(c.args);
        const std::string args = c.args.join(u' ').toStdString();
        EXPECT_EQ(result.exitCode, 2) << args;
        EXPECT_TRUE(result.out.isEmpty()) << args << ": " << result.out.toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.reason)))
            << args << ": " << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.usage)))
            << args << ": " << result.err.toStdString();
    }
}

TEST_F(CommandLine, ValuesTakeBothFormsAndDoubleDashEndsTheOptions) {
    ASSERT_EQ(run({QStringLiteral("seed")}).exitCode, 0);
    // The space form and the = form, in either option order, must give the same totals; another
    // year must give different ones, which shows the value is read.
    const CliRun spaced = run({"totals", "--year", "2025", "--json"});
    const CliRun joined = run({"totals", "--json", "--year=2025"});
    ASSERT_EQ(spaced.exitCode, 0) << spaced.err.toStdString();
    EXPECT_EQ(joined.out, spaced.out);
    EXPECT_NE(run({"totals", "--year=2024", "--json"}).out, spaced.out);

    // After "--" a dash starts an argument, not an option: here an id that does not exist.
    const CliRun dashed = run({"show", "--", "--json"});
    EXPECT_EQ(dashed.exitCode, 1);
    EXPECT_TRUE(dashed.out.isEmpty());
    EXPECT_TRUE(dashed.err.contains(QStringLiteral("kavrelctl show: plan bulunamadı: --json")))
        << dashed.err.toStdString();

    // The global option in its joined form wins over the seeded folder of the environment.
    QTemporaryDir other;
    // Only the joined --data-dir form names an empty folder, so list prints nothing even though
    // KAVREL_DATA_DIR names the seeded one.
    const CliRun elsewhere =
        runKavrelctl({QStringLiteral("--data-dir=") + other.path(), "list", "--ids"},
                     {{QStringLiteral("KAVREL_DATA_DIR"), m_data.path()}});
    EXPECT_EQ(elsewhere.exitCode, 0);
    EXPECT_TRUE(elsewhere.out.isEmpty()) << elsewhere.out.toStdString();
    // The seeded folder still lists six ids, one per line.
    EXPECT_EQ(run({"list", "--ids"}).out.count(u'\n'), 6);
}

} // namespace
