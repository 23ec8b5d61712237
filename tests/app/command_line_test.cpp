// `kavrel` answers --help and --version without a window or a display, and refuses what it
// does not know before any window exists.

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Result of one run; exitCode stays -1 and both texts stay empty when the program does not finish
// in time.
struct KavrelRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Without a display: a program that tried to open a window would fail to start Qt.
KavrelRun runKavrel(const QStringList& args, const QString& dataDir, bool offscreen = false) {
    // Every display variable is removed, so trying to open a window fails; offscreen supplies a
    // platform that needs no display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    if (offscreen)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Points the program's data at the test's empty folder, so a test can check afterwards that
    // nothing was written there.
    env.insert(QStringLiteral("KAVREL_DATA_DIR"), dataDir);
    QProcess process;
    process.setProcessEnvironment(env);
    // The program is found relative to this test binary's folder.
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../src/kavrel"), args);
    // After 30 seconds the child is killed and reaped, and the empty result then fails the
    // exit-code checks.
    if (!process.waitForFinished(30'000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(KavrelCommandLine, HelpAndVersionPrintWithoutADisplay) {
    QTemporaryDir data;
    const KavrelRun version = runKavrel({QStringLiteral("--version")}, data.path());
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    EXPECT_EQ(version.out, QStringLiteral("kavrel 1.3.5\n"));

    for (const QString& option : {QStringLiteral("-h"), QStringLiteral("--help")}) {
        const KavrelRun help = runKavrel({option}, data.path());
        EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("Kullanım: kavrel ")));
        EXPECT_TRUE(help.out.contains(QStringLiteral("--remind")));
    }
    // Nothing was opened or written: no database, no settings.
    EXPECT_TRUE(QDir(data.path()).isEmpty());
}

TEST(KavrelCommandLine, UnknownOptionsAndArgumentsAreRefusedQtOptionsAccepted) {
    QTemporaryDir data;
    const KavrelRun option = runKavrel({QStringLiteral("--bogus")}, data.path(), true);
    EXPECT_EQ(option.exitCode, 2);
    EXPECT_TRUE(option.out.isEmpty());
    EXPECT_TRUE(option.err.contains(QStringLiteral("kavrel: bilinmeyen seçenek: --bogus")))
        << option.err.toStdString();
    EXPECT_TRUE(option.err.contains(QStringLiteral("Kullanım: kavrel ")));

    // Qt's own -platform option and its value are accepted and supply the missing display, so only
    // yedek.json is left to be refused as an unexpected argument.
    const KavrelRun argument = runKavrel(
        {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("yedek.json")},
        data.path());
    EXPECT_EQ(argument.exitCode, 2);
    EXPECT_TRUE(argument.err.contains(QStringLiteral("beklenmeyen argüman: yedek.json")))
        << argument.err.toStdString();
    EXPECT_TRUE(QDir(data.path()).isEmpty());
}

} // namespace
