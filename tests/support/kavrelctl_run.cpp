/*
 * Starts kavrelctl as a child process with an adjusted environment and the given standard input.
 * It waits up to 30 seconds, then gathers the exit code and both output streams into a CliRun.
 */
#include "support/kavrelctl_run.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

QString kavrelctlPath() {
#ifdef Q_OS_WIN
    // The binary is looked up in a src folder beside the directory of the running test executable.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../src/kavrelctl.exe");
#else
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../src/kavrelctl");
#endif
}

CliRun runKavrelctl(const QStringList& args, const QMap<QString, QString>& env,
                    const QByteArray& input) {
    return runKavrelctlAt(kavrelctlPath(), args, env, input);
}

CliRun runKavrelctlAt(const QString& program, const QStringList& args,
                      const QMap<QString, QString>& env, const QByteArray& input) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (auto it = env.begin(); it != env.end(); ++it) {
        // A null QString removes the variable, while an empty but non-null one sets it to an empty
        // value.
        if (it.value().isNull())
            environment.remove(it.key());
        else
            environment.insert(it.key(), it.value());
    }
    process.setProcessEnvironment(environment);
    process.start(program, args);
    process.write(input);
    // Closing standard input lets a command that reads until end of input finish; otherwise it
    // would wait until the timeout.
    process.closeWriteChannel();
    // On timeout the default CliRun, with exitCode -1, is returned, and the QProcess destructor
    // kills the child.
    if (!process.waitForFinished(30'000))
        return {};
    CliRun run;
    run.exitCode = process.exitCode();
    run.outBytes = process.readAllStandardOutput();
    run.out = QString::fromUtf8(run.outBytes);
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
