/*
 * Turns QCommandLineParser results into Turkish text and lays out a two-column help table whose
 * left column namesColumn builds for each option.
 */
#include "core/utils/command_line.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

QString dashed(const QString& name) {
    // One-letter names take a single dash ("-h"); longer ones take two ("--help").
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

QString namesColumn(const QCommandLineOption& option) {
    QStringList names;
    for (const QString& name : option.names())
        names.append(dashed(name));
    QString text = names.join(QStringLiteral(", "));
    // Long-only options line up with the long names of those that also have a short one.
    if (option.names().constFirst().size() > 1)
        text.prepend(QStringLiteral("    "));
    if (!option.valueName().isEmpty())
        text += u' ' + option.valueName();
    return text;
}

} // namespace

namespace CommandLine {

QString errorText(const QCommandLineParser& parser) {
    // Unknown options are reported first, all in one line, e.g. "bilinmeyen seçenek: --x, -q"; the
    // quoted-name errors are only looked at when there are none.
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        QStringList names;
        for (const QString& name : unknown)
            names.append(dashed(name));
        return QStringLiteral("bilinmeyen seçenek: ") + names.join(QStringLiteral(", "));
    }
    // The parser's other two errors name the option in quotes; its texts are English.
    const QString text = parser.errorText();
    const QRegularExpressionMatch quoted =
        QRegularExpression(QStringLiteral("'([^']*)'")).match(text);
    // Only the two English messages matched below are translated; any other parser message is
    // returned unchanged, in English.
    if (quoted.hasMatch()) {
        if (text.startsWith(QStringLiteral("Missing value")))
            return quoted.captured(1) + QStringLiteral(" bir değer bekliyor");
        if (text.startsWith(QStringLiteral("Unexpected value")))
            return quoted.captured(1) + QStringLiteral(" değer almaz");
    }
    return text;
}

QString optionTable(const QList<QCommandLineOption>& options) {
    qsizetype width = 0;
    for (const QCommandLineOption& option : options)
        width = std::max(width, namesColumn(option).size());
    // The column is capped at 28 characters so one long option cannot push every description far
    // to the right.
    width = std::min<qsizetype>(width, 28);
    QString table;
    for (const QCommandLineOption& option : options) {
        const QString names = namesColumn(option);
        table += QStringLiteral("  ") + names;
        // A name wider than the column gets its description on the next line, indented past the
        // two leading spaces and the column: a width of 28 gives 30 spaces.
        if (names.size() > width)
            table += u'\n' + QString(width + 2, u' ');
        else
            table += QString(width - names.size(), u' ');
        table += QStringLiteral("  ") + option.description() + u'\n';
    }
    return table;
}

QCommandLineOption helpOption() {
    return QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                              QStringLiteral("Bu yardımı gösterir."));
}

} // namespace CommandLine
