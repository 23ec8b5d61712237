// What the package ships beside kavrelctl follows the program's own help: the manual page
// names every command and option, and the bash completion offers them.

#include "support/kavrelctl_run.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kSource = QStringLiteral(KAVREL_SOURCE_DIR);

// Runs `kavrelctl --help` and collects the command names listed under the "Komutlar:" heading.
// Each line there that starts with exactly two spaces and a lowercase word gives one name, so a
// line "  add   ..." yields "add".
QStringList commandNames() {
    const QString help = runKavrelctl({QStringLiteral("--help")}).out;
    // section(..., 1) keeps everything after the heading, and section("\n\n", 0, 0) cuts that at
    // the first blank line. Without the cut, later paragraphs of the help text would be scanned as
    // commands too.
    const QString list =
        help.section(QStringLiteral("\nKomutlar:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    QStringList names;
    for (const QRegularExpressionMatch& match :
         QRegularExpression(QStringLiteral("^  ([a-z][a-z-]*)"),
                            QRegularExpression::MultilineOption)
             .globalMatch(list))
        names.append(match.captured(1));
    return names;
}

// Collects the long options from `<command> --help`, reading everything after the "Seçenekler:"
// heading to the end of the output. A line "  -h, --help" yields "--help". If the heading is
// missing, section() returns an empty string and there are no options to check.
QStringList optionsOf(const QString& command) {
    const QString help = runKavrelctl({command, QStringLiteral("--help")}).out;
    const QString table = help.section(QStringLiteral("\nSeçenekler:\n"), 1);
    QStringList options;
    for (const QRegularExpressionMatch& match :
         QRegularExpression(QStringLiteral("^  (?:-h, )?\\s*(--[a-z][a-z-]*)"),
                            QRegularExpression::MultilineOption)
             .globalMatch(table))
        options.append(match.captured(1));
    return options;
}

// roff writes a dash as "\-".
QString roff(const QString& text) {
    // Works on a copy because replace() changes the string in place and the parameter is const.
    QString escaped = text;
    return escaped.replace(u'-', QStringLiteral("\\-"));
}

TEST(KavrelctlDocumentation, TheManualPageNamesEveryCommandAndOption) {
    QFile file(kSource + QStringLiteral("/packaging/man/kavrelctl.1"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    const QStringList commands = commandNames();
    // The lower bound stops the test from passing on an empty list, which is what a changed help
    // heading would produce.
    ASSERT_GE(commands.size(), 20) << commands.join(u' ').toStdString();
    for (const QString& command : commands) {
        // A command has an entry only as the first word of a .B, .BI or .BR line, or straight
        // after the \fB bold escape, with its dashes written roff style. The lookahead stops a
        // command from matching as the start of a longer word.
        const QRegularExpression entry(QStringLiteral("(^\\.B[IR]? +|\\\\fB)") +
                                           QRegularExpression::escape(roff(command)) +
                                           QStringLiteral("(?=[ \"\\\\]|$)"),
                                       QRegularExpression::MultilineOption);
        EXPECT_TRUE(entry.match(page).hasMatch())
            << "command without an entry: " << command.toStdString();
        // Options only need to appear somewhere in the page in roff form, so "--data-dir" is
        // searched as "\-\-data\-dir".
        for (const QString& option : optionsOf(command))
            EXPECT_TRUE(page.contains(roff(option)))
                << command.toStdString() << ": option missing: " << option.toStdString();
    }
}

class Completion : public ::testing::Test {
protected:
    void SetUp() override {
        // The script in complete() sources this file before the packaged completion, so without it
        // there is nothing to test. The seed gives the plan ids that the id completion offers.
        if (!QFileInfo::exists(kBashCompletion))
            GTEST_SKIP() << "bash-completion is not installed";
        ASSERT_EQ(runKavrelctl({"--data-dir", m_data.path(), "seed"}).exitCode, 0);
    }

    // What completing the last word of `line` offers.
    QStringList complete(const QString& line) {
        // Imitates bash invoking a completion function. COMP_POINT is set to the end of LINE, and
        // LINE is split into COMP_WORDS. A trailing space appends an empty word, so the completion
        // offers a fresh word. COMP_CWORD points at the last word, and each COMPREPLY entry is
        // printed on its own line. LINE comes from the environment instead of being pasted into
        // the script text.
        const QString script = QStringLiteral(
            "source %1; source %2; "
            "COMP_LINE=\"$LINE\"; COMP_POINT=${#LINE}; read -ra COMP_WORDS <<< \"$LINE\"; "
            "[[ $LINE == *' ' ]] && COMP_WORDS+=(''); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
            "_kavrelctl kavrelctl; printf '%s\\n' \"${COMPREPLY[@]}\"");
        QProcess bash;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Puts the built kavrelctl first on PATH, so any kavrelctl the completion script runs is
        // the one under test.
        env.insert(QStringLiteral("PATH"), QFileInfo(kavrelctlPath()).absolutePath() + u':' +
                                               env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("LINE"), line);
        bash.setProcessEnvironment(env);
        bash.start(QStringLiteral("bash"),
                   {QStringLiteral("-c"),
                    script.arg(kBashCompletion,
                               kSource + QStringLiteral("/packaging/completion/kavrelctl"))});
        EXPECT_TRUE(bash.waitForFinished(30'000));
        // SkipEmptyParts drops the empty entry left by the final newline, so an empty reply gives
        // an empty list.
        return QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

    const QString kBashCompletion = QStringLiteral("/usr/share/bash-completion/bash_completion");
    QTemporaryDir m_data;
};

TEST_F(Completion, OffersCommandsOptionsAndPlanIds) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "bash completion; Windows has no bash";
#endif
    // "hi" is a prefix of only one command, so the reply must be exactly one entry.
    EXPECT_EQ(complete(QStringLiteral("kavrelctl hi")), QStringList{QStringLiteral("history")});
    EXPECT_EQ(complete(QStringLiteral("kavrelctl --ver")),
              QStringList{QStringLiteral("--version")});
    EXPECT_EQ(complete(QStringLiteral("kavrelctl list --a")),
              QStringList{QStringLiteral("--archived")});
    // contains() is used here because the period can take several values and all of them are
    // offered after the trailing space.
    EXPECT_TRUE(complete(QStringLiteral("kavrelctl add --period "))
                    .contains(QStringLiteral("everyTwoYears")));

    const QStringList ids = runKavrelctl({"--data-dir", m_data.path(), "list", "--ids"})
                                .out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(ids.size(), 6);
    // --data-dir is placed before the command so the completion reads ids from the seeded folder.
    // Both lists are sorted, because the order of the ids is not fixed.
    QStringList offered = complete(QStringLiteral("kavrelctl --data-dir ") + m_data.path() +
                                   QStringLiteral(" show "));
    offered.sort();
    QStringList expected = ids;
    expected.sort();
    EXPECT_EQ(offered, expected);
}

} // namespace
