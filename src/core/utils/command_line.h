#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>

class QCommandLineParser;

// What both programs share in reading their command line with QCommandLineParser: Turkish
// texts for its errors and the option table of a help text.
namespace CommandLine {

// Why the last parse failed, in Turkish ("bilinmeyen seçenek: --x", "--year bir değer
// bekliyor", "--json değer almaz").
QString errorText(const QCommandLineParser& parser);

// One line per option: its names (and value name) in a column, then its description.
QString optionTable(const QList<QCommandLineOption>& options);

// "-h, --help": the help option every command accepts.
QCommandLineOption helpOption();

} // namespace CommandLine
