/*
 * Provides the parts shared by kavrelctl commands. CliRegistration objects append commands to one
 * static registry. CliArgs parses each command's options with QCommandLineParser into a map from
 * name to value. Usage and help text are built from the same option lists. CliContext holds the
 * output streams and the app services, built on first use for the headless data folder in one-shot
 * mode. printJson and yearOption are small helpers that commands call.
 */
#include "cli/cli_command.h"

#include "core/utils/command_line.h"
#include "data/repositories/payment_repository.h"
#include "platform/platform_services.h"
#include "services/app_services.h"

#include <QCommandLineParser>

#include <cstdio>

namespace {

// A function-local static is built on first call, so static CliRegistration objects in any file
// find the list ready whatever the order in which they are initialised.
QList<CliCommand>& registry() {
    static QList<CliCommand> commands;
    return commands;
}

QCommandLineOption parserOption(const CliOption& option) {
    QCommandLineOption parsed(option.name, option.description);
    parsed.setValueName(option.valueName);
    return parsed;
}

} // namespace

CliContext::CliContext()
    : m_out(stdout)
    , m_err(stderr) {}

CliContext::~CliContext() = default;

AppServices& CliContext::services() {
    if (!m_services) {
        // Built only on the first call; a command that never calls services() never creates
        // AppServices.
        AppServicesSetup setup = AppServicesSetup::forDataFolder(Platform::headless());
        setup.oneShot = true;
        m_services = std::make_unique<AppServices>(std::move(setup));
    }
    return *m_services;
}

PaymentRepository& CliContext::loadedRepository() {
    PaymentRepository& repository = services().repository();
    repository.reloadAfterSync();
    return repository;
}

void CliContext::writeRaw(std::string_view bytes) {
    // Flushes the text stream first, so text already written through it appears on stdout before
    // the raw bytes.
    m_out.flush();
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

CliArgs::CliArgs(const QStringList& args, const QList<CliOption>& options) {
    QList<QCommandLineOption> parserOptions;
    for (const CliOption& option : options)
        parserOptions.append(parserOption(option));
    parse(args, parserOptions);
}

CliArgs::CliArgs(const QStringList& args, const QStringList& valueOptions,
                 const QStringList& flags) {
    QList<QCommandLineOption> parserOptions;
    for (const QString& name : valueOptions)
        parserOptions.append(parserOption({name, QStringLiteral("DEĞER"), {}}));
    for (const QString& name : flags)
        parserOptions.append(parserOption({name, {}, {}}));
    parse(args, parserOptions);
}

void CliArgs::parse(const QStringList& args, const QList<QCommandLineOption>& options) {
    QCommandLineParser parser;
    // "-x" is an option of one letter; long names need "--".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    parser.addOptions(options);
    // Every command answers -h and --help; main prints the help.
    const QCommandLineOption help = CommandLine::helpOption();
    parser.addOption(help);
    // The parser skips the first element as the program's name.
    if (!parser.parse(QStringList{QString()} + args)) {
        m_error = CommandLine::errorText(parser);
        return;
    }
    for (const QCommandLineOption& option : options) {
        // The last name is the map key; for an option with a single name it is that name.
        const QString name = option.names().constLast();
        if (parser.isSet(name))
            m_values.insert(name, option.valueName().isEmpty() ? QString() : parser.value(name));
    }
    if (parser.isSet(help))
        m_values.insert(QStringLiteral("help"), QString());
    m_positional = parser.positionalArguments();
}

std::optional<QString> CliArgs::value(const QString& name) const {
    const auto it = m_values.find(name);
    return it == m_values.end() ? std::nullopt : std::optional<QString>(*it);
}

QString CliCommand::usageLine() const {
    QString line = name;
    // A fixed usage string replaces the generated text. Otherwise, for example, name "export",
    // option "year" with value name "N" and argument "FILE" give "export [--year N] FILE".
    if (!usage.isEmpty())
        return line + u' ' + usage;
    for (const CliOption& option : options) {
        line += QStringLiteral(" [--") + option.name;
        if (!option.valueName.isEmpty())
            line += u' ' + option.valueName;
        line += u']';
    }
    for (const QString& argument : arguments)
        line += u' ' + argument;
    return line;
}

QString CliCommand::helpText() const {
    QString text = QStringLiteral("Kullanım: kavrelctl ") + usageLine() + u'\n' + summary + u'\n';
    QList<QCommandLineOption> table;
    for (const CliOption& option : options)
        table.append(parserOption(option));
    // The help option is added to the table just as parse() adds it to the parser, so -h and
    // --help are listed for every command.
    table.append(CommandLine::helpOption());
    text += QStringLiteral("\nSeçenekler:\n") + CommandLine::optionTable(table);
    return text;
}

CliRegistration::CliRegistration(std::initializer_list<CliCommand> commands) {
    for (const CliCommand& command : commands)
        registry().append(command);
}

const QList<CliCommand>& cliCommands() {
    return registry();
}

void printJson(CliContext& context, const std::string& json) {
    context.out() << QString::fromStdString(json) << '\n';
}

int yearOption(const CliArgs& args, std::optional<int> fallback) {
    const std::optional<QString> text = args.value(QStringLiteral("year"));
    // The fallback is used only when --year is absent. Without a fallback, an absent --year
    // converts an empty string, which fails, and throws. Given values such as "0" or "abc" also
    // throw.
    if (!text && fallback)
        return *fallback;
    bool ok = false;
    const int year = text.value_or(QString()).toInt(&ok);
    if (!ok || year < 1 || year > 9999)
        throw CliUsageError{QStringLiteral("--year 1 ile 9999 arasında bir yıl olmalı")};
    return year;
}
