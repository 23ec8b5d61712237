// kavrelctl: the command-line companion over the program's own data files.

#include "cli/cli_command.h"
#include "platform/standard_streams.h"
#include "platform/local_time_zone.h"

#include "core/utils/app_paths.h"
#include "core/utils/errors.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Works on a copy of the registered commands, sorted by name. The usage text is printed only when
// a command defines one, so commands that leave it empty show just their name and summary.
void printHelp(QTextStream& out) {
    out << "Kullanım: kavrelctl [--data-dir KLASÖR] KOMUT [seçenekler]\n\nKomutlar:\n";
    QList<CliCommand> commands = cliCommands();
    std::sort(commands.begin(), commands.end(),
              [](const CliCommand& a, const CliCommand& b) { return a.name < b.name; });
    for (const CliCommand& command : commands) {
        out << "  " << command.name;
        if (!command.usage.isEmpty())
            out << ' ' << command.usage;
        out << "\n      " << command.summary << '\n';
    }
    out << "\nÇıkış kodları: 0 başarılı, 1 hata, 2 hatalı kullanım.\n";
}

} // namespace

int main(int argc, char** argv) {
    // The time zone is pinned and the standard streams are prepared before QCoreApplication is
    // created and before any output is written.
    pinLocalTimeZone();
    prepareStandardStreams();
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    CliContext context;

    // Only options that come before the command name are handled here. --data-dir takes the next
    // argument as the data directory. When --data-dir is the last argument, the condition fails
    // and it is reported as an unknown option with kExitUsage.
    while (!args.isEmpty() && args.first().startsWith(QStringLiteral("--"))) {
        const QString option = args.takeFirst();
        if (option == u"--help") {
            printHelp(context.out());
            return kExitOk;
        }
        if (option == u"--data-dir" && !args.isEmpty()) {
            AppPaths::setDataDirOverride(args.takeFirst());
            continue;
        }
        context.err() << "kavrelctl: bilinmeyen seçenek " << option << '\n';
        return kExitUsage;
    }
    // When no command name is given, the help text goes to the error stream and the exit code is
    // kExitUsage.
    if (args.isEmpty()) {
        printHelp(context.err());
        return kExitUsage;
    }

    const QString name = args.takeFirst();
    const auto& commands = cliCommands();
    const auto command = std::find_if(commands.begin(), commands.end(),
                                      [&](const CliCommand& c) { return c.name == name; });
    if (command == commands.end()) {
        context.err() << "kavrelctl: bilinmeyen komut " << name << '\n';
        return kExitUsage;
    }
    // A --help anywhere after the command name prints that command's usage and summary, and the
    // command itself does not run.
    if (args.contains(QStringLiteral("--help"))) {
        context.out() << "kavrelctl " << command->name << ' ' << command->usage << '\n'
                      << command->summary << '\n';
        return kExitOk;
    }
    // A CliUsageError is caught first and gives exit code kExitUsage, along with the command's
    // usage line. Any other std::exception is printed through errorText and gives kExitFailure.
    try {
        return command->run(context, args);
    } catch (const CliUsageError& error) {
        context.err() << "kavrelctl " << name << ": " << error.message << "\nKullanım: kavrelctl "
                      << command->name << ' ' << command->usage << '\n';
        return kExitUsage;
    } catch (const std::exception& error) {
        context.err() << "kavrelctl " << name << ": " << errorText(error) << '\n';
        return kExitFailure;
    }
}
