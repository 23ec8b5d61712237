#pragma once

#include <QCommandLineOption>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class AppServices;
class PaymentRepository;

// What every command may use: the program's services over the data folder (built on first
// use, as the window builds them) and the output streams: results to out(), every failure to
// err().
class CliContext {
public:
    CliContext();
    ~CliContext();

    AppServices& services();
    // The repository with the records loaded; changes go through it, so they journal, keep
    // tombstones and record the local-change time exactly as the window does.
    PaymentRepository& loadedRepository();
    QTextStream& out() { return m_out; }
    QTextStream& err() { return m_err; }
    // Bytes (UTF-8) to standard output as they are, after what out() holds.
    void writeRaw(std::string_view bytes);

private:
    std::unique_ptr<AppServices> m_services;
    QTextStream m_out;
    QTextStream m_err;
};

// An option of a command: a flag ("--json") or one that takes a value ("--year 2025" or
// "--year=2025").
struct CliOption {
    QString name;
    QString valueName;   // empty for a flag
    QString description; // one line of the command's help
};

// "--json": the output for scripts, whose shape `man kavrelctl` describes.
inline const CliOption kJsonOption{QStringLiteral("json"),
                                   {},
                                   QStringLiteral("Betikler için JSON yazar (biçimi: man "
                                                  "kavrelctl).")};

// A command's arguments read against its options: "--" ends the options, everything after
// it is positional.
class CliArgs {
public:
    CliArgs(const QStringList& args, const QList<CliOption>& options);
    // Options by name alone, for commands that read their own arguments.
    CliArgs(const QStringList& args, const QStringList& valueOptions, const QStringList& flags);

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    bool has(const QString& name) const { return m_values.contains(name); }
    std::optional<QString> value(const QString& name) const;
    const QStringList& positional() const { return m_positional; }

private:
    void parse(const QStringList& args, const QList<QCommandLineOption>& options);

    QMap<QString, QString> m_values; // a flag maps to ""
    QStringList m_positional;
    QString m_error;
};

// The year of "--year" (1 to 9999); `fallback` when the option is not given, which without a
// fallback is bad usage, as is a value that is no such year.
int yearOption(const CliArgs& args, std::optional<int> fallback = std::nullopt);

// Exit codes of kavrelctl.
enum CliExit { kExitOk = 0, kExitFailure = 1, kExitUsage = 2 };

// Thrown by a command for bad usage; main prints the message and the command's usage.
struct CliUsageError {
    QString message;
};

// A command. Most declare their options and positional arguments and get them parsed: main
// answers "--help" with one line per option and refuses unknown options and a wrong number of
// arguments before `handler` runs. A command may instead set `run` and read the raw argument
// list itself (with CliArgs).
struct CliCommand {
    QString name;
    QString usage = {}; // what follows the name; built from options and arguments when empty
    QString summary = {};
    std::function<int(CliContext&, const QStringList& args)> run = {};
    QList<CliOption> options = {};
    QStringList arguments = {}; // names of the positional arguments, all required ("PLAN_ID")
    std::function<int(CliContext&, const CliArgs&)> handler = {};

    // The usage line after "kavrelctl": the name, then `usage` or what the declaration gives.
    QString usageLine() const;
    // Usage, summary and the option table: what "kavrelctl NAME --help" prints.
    QString helpText() const;
};

// Each command file registers its commands with a static instance of this.
struct CliRegistration {
    explicit CliRegistration(std::initializer_list<CliCommand> commands);
};

const QList<CliCommand>& cliCommands();

// Writes JSON (indented by two spaces) to the output.
void printJson(CliContext& context, const std::string& json);
