// kavrelctl: the command-line companion over the program's own data files.

#include "cli/cli_command.h"
#include "platform/local_time_zone.h"

#include "core/config/app_config.h"
#include "core/utils/app_paths.h"
#include "core/utils/command_line.h"
#include "core/utils/errors.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>

namespace {

const QString kUsage =
    QStringLiteral("Kullanım: kavrelctl [--data-dir KLASÖR] KOMUT [seçenekler] [--] [argümanlar]");

struct GlobalOptions {
    QCommandLineOption help = CommandLine::helpOption();
    QCommandLineOption version{QStringLiteral("version"), QStringLiteral("Sürümü gösterir.")};
    QCommandLineOption dataDir{QStringLiteral("data-dir"),
                               QStringLiteral("Veritabanı ve ayarlar bu klasörde "
                                              "(KAVREL_DATA_DIR gibi)."),
                               QStringLiteral("KLASÖR")};
    QList<QCommandLineOption> all() const { return {help, version, dataDir}; }
};

void printHelp(QTextStream& out, const GlobalOptions& options) {
    out << kUsage << '\n'
        << "Kavrel'in ödeme planlarını komut satırından okur ve değiştirir: pencereyle aynı "
           "veri dosyaları, aynı kurallar.\n\nGenel seçenekler:\n"
        << CommandLine::optionTable(options.all()) << "\nKomutlar:\n";
    QList<CliCommand> commands = cliCommands();
    std::sort(commands.begin(), commands.end(),
              [](const CliCommand& a, const CliCommand& b) { return a.name < b.name; });
    for (const CliCommand& command : commands)
        out << "  " << command.usageLine() << "\n      " << command.summary << '\n';
    out << "\nBir komutun seçenekleri: kavrelctl KOMUT --help. Değerler \"--year 2025\" ya da "
           "\"--year=2025\" biçiminde verilir; \"--\" seçenekleri bitirir.\n"
           "JSON çıktılarının biçimi: man kavrelctl.\n"
           "\nÇıkış kodları:\n"
           "  0  başarılı; sonuç standart çıktıya yazılır\n"
           "  1  hata; nedeni standart hataya yazılır\n"
           "  2  hatalı kullanım; kullanım standart hataya yazılır\n";
}

int usageError(QTextStream& err, const QString& where, const QString& message,
               const QString& usage) {
    err << where << ": " << message << '\n' << usage << '\n';
    return kExitUsage;
}

int runCommand(CliContext& context, const CliCommand& command, const QStringList& args) {
    const QString where = QStringLiteral("kavrelctl ") + command.name;
    const QString usage = QStringLiteral("Kullanım: kavrelctl ") + command.usageLine();
    try {
        if (!command.handler) {
            if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
                context.out() << command.helpText();
                return kExitOk;
            }
            return command.run(context, args);
        }
        const CliArgs parsed(args, command.options);
        if (!parsed.ok())
            return usageError(context.err(), where, parsed.error(), usage);
        if (parsed.has(QStringLiteral("help"))) {
            context.out() << command.helpText();
            return kExitOk;
        }
        const qsizetype expected = command.arguments.size();
        const QStringList& given = parsed.positional();
        if (given.size() > expected)
            return usageError(context.err(), where,
                              QStringLiteral("fazla argüman: ") + given.at(expected), usage);
        if (given.size() < expected)
            return usageError(
                context.err(), where,
                QStringLiteral("eksik argüman: ") + command.arguments.at(given.size()), usage);
        return command.handler(context, parsed);
    } catch (const CliUsageError& error) {
        return usageError(context.err(), where, error.message, usage);
    } catch (const std::exception& error) {
        context.err() << where << ": " << errorText(error) << '\n';
        return kExitFailure;
    }
}

} // namespace

int main(int argc, char** argv) {
    pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    CliContext context;

    const GlobalOptions options;
    QCommandLineParser parser;
    parser.addOptions(options.all());
    // The first positional argument is the command; what follows it is the command's own.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(context.err(), QStringLiteral("kavrelctl"),
                          CommandLine::errorText(parser), kUsage);
    if (parser.isSet(options.help)) {
        printHelp(context.out(), options);
        return kExitOk;
    }
    if (parser.isSet(options.version)) {
        context.out() << "kavrelctl " << AppConfig::appVersion() << '\n';
        return kExitOk;
    }
    if (parser.isSet(options.dataDir))
        AppPaths::setDataDirOverride(parser.value(options.dataDir));

    QStringList args = parser.positionalArguments();
    if (args.isEmpty()) {
        printHelp(context.err(), options);
        return kExitUsage;
    }
    const QString name = args.takeFirst();
    const auto& commands = cliCommands();
    const auto command = std::find_if(commands.begin(), commands.end(),
                                      [&](const CliCommand& c) { return c.name == name; });
    if (command == commands.end())
        return usageError(context.err(), QStringLiteral("kavrelctl"),
                          QStringLiteral("bilinmeyen komut: ") + name,
                          QStringLiteral("Komutlar: kavrelctl --help"));
    return runCommand(context, *command, args);
}
