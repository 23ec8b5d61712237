/*
 * Parses kavrel's own options in two passes. read() runs on the raw argv before any application
 * exists: it answers help and version and notes --remind. refuseUnknown() runs on what
 * QApplication leaves and rejects unknown options or stray words with exit code 2. Both passes
 * build the same options and parser mode through configure(), so they agree on what belongs to
 * kavrel.
 */
#include "app/command_line.h"

#include "core/config/app_config.h"
#include "core/utils/command_line.h"

#include <QCommandLineParser>
#include <QTextStream>

#include <cstdio>

namespace {

// all() gives the parser and the help table the same four options in the same order; only
// --open-plan takes a value.
struct Options {
    QCommandLineOption help = CommandLine::helpOption();
    QCommandLineOption version{QStringLiteral("version"), QStringLiteral("Sürümü gösterir.")};
    QCommandLineOption remind{QStringLiteral("remind"),
                              QStringLiteral("Pencere açmadan hatırlatmaları bir kez işler "
                                             "(oturum açılışındaki otomatik başlatma).")};
    QCommandLineOption openPlan{
        QStringLiteral("open-plan"),
        QStringLiteral("Pencereyi (açıksa öne getirip) bu planın ayrıntısıyla "
                       "açar."),
        QStringLiteral("PLAN_ID")};
    QList<QCommandLineOption> all() const { return {help, version, remind, openPlan}; }
};

const QString kUsage =
    QStringLiteral("Kullanım: kavrel [--remind] [--open-plan PLAN_ID] [Qt seçenekleri]");

void configure(QCommandLineParser& parser, const Options& options) {
    parser.addOptions(options.all());
    // "-stylesheet" is one of Qt's options, not -s -t -y ... -h.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
}

void printHelp(QTextStream& out, const Options& options) {
    out << kUsage << '\n'
        << "Tessar Orvanta Pro: ödeme planları, taksitler ve abonelikler; her vadeden önce "
           "hatırlatır. Seçeneksiz başlatıldığında pencereyi açar.\n\nSeçenekler:\n"
        << CommandLine::optionTable(options.all())
        << "\nQt'nin kendi seçenekleri (-platform, -style, -reverse...) de geçerlidir.\n"
           "Komut satırından veriler için: kavrelctl --help\n"
           "\nÇıkış kodları:\n"
           "  0  başarılı\n"
           "  1  hata (ör. --remind için bildirim sunucusu yok)\n"
           "  2  hatalı kullanım\n";
}

} // namespace

namespace KavrelCommandLine {

Request read(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const Options options;
    QCommandLineParser parser;
    configure(parser, options);
    // Qt's options are still in the list and count as unknown here; only ours are looked at.
    parser.parse(arguments);
    Request request;
    // Help wins over version when both are given; either one sets exitCode, so the caller returns
    // before any application is made.
    if (parser.isSet(options.help)) {
        QTextStream out(stdout);
        printHelp(out, options);
        request.exitCode = 0;
    } else if (parser.isSet(options.version)) {
        QTextStream(stdout) << "kavrel " << AppConfig::appVersion() << '\n';
        request.exitCode = 0;
    }
    // Read even when exitCode is set; the caller checks exitCode first, so help or version still
    // wins over --remind.
    request.remind = parser.isSet(options.remind);
    return request;
}

std::optional<int> refuseUnknown(const QStringList& arguments) {
    const Options options;
    QCommandLineParser parser;
    configure(parser, options);
    QString problem;
    // A parse failure is reported first; leftover positional words are looked at only when parsing
    // succeeded, and only the first of them is named.
    if (!parser.parse(arguments))
        problem = CommandLine::errorText(parser);
    else if (!parser.positionalArguments().isEmpty())
        problem = QStringLiteral("beklenmeyen argüman: ") + parser.positionalArguments().first();
    if (problem.isEmpty())
        return std::nullopt;
    QTextStream err(stderr);
    err << "kavrel: " << problem << '\n' << kUsage << "\nAyrıntılar: kavrel --help\n";
    // Nothing is printed when the arguments are fine; the caller goes on with start-up on nullopt.
    return 2;
}

} // namespace KavrelCommandLine
