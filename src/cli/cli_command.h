#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <memory>
#include <optional>

class AppServices;
class PaymentRepository;

// What every command may use: the program's services over the data folder (built on first
// use, as the window builds them) and the output streams.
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

private:
    std::unique_ptr<AppServices> m_services;
    QTextStream m_out;
    QTextStream m_err;
};

// A command's own options: "--name value" pairs, bare "--flag"s and positional arguments.
class CliArgs {
public:
    // `flags` are the options that take no value. Unknown options are a usage error.
    CliArgs(const QStringList& args, const QStringList& valueOptions, const QStringList& flags);

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    bool has(const QString& name) const {
        return m_values.contains(name) || m_flags.contains(name);
    }
    std::optional<QString> value(const QString& name) const;
    const QStringList& positional() const { return m_positional; }

private:
    QMap<QString, QString> m_values;
    QStringList m_flags;
    QStringList m_positional;
    QString m_error;
};

// Exit codes of kavrelctl.
enum CliExit { kExitOk = 0, kExitFailure = 1, kExitUsage = 2 };

// Thrown by a command for bad usage; main prints the message and the command's usage.
struct CliUsageError {
    QString message;
};

struct CliCommand {
    QString name;
    QString usage;   // options after the name
    QString summary; // one line for --help
    std::function<int(CliContext&, const QStringList& args)> run;
};

// Each command file registers its commands with a static instance of this.
struct CliRegistration {
    explicit CliRegistration(std::initializer_list<CliCommand> commands);
};

const QList<CliCommand>& cliCommands();

// Writes JSON (indented by two spaces) to the output.
void printJson(CliContext& context, const std::string& json);
