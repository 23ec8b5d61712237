#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// What one run of the kavrelctl built beside the tests printed.
struct CliRun {
    int exitCode = -1; // -1: it did not finish within 30 s
    QString out;
    QString err;
    QByteArray outBytes; // standard output as written, for byte-for-byte checks
};

QString kavrelctlPath();

// The time zone kavrelctl runs in: the tests' own (test_main.cpp). On Windows a null value, which
// removes TZ: the C runtime reads it in a form of its own, and the system's zone serves.
#ifdef Q_OS_WIN
inline const QString kTestZone;
#else
inline const QString kTestZone = QStringLiteral("Europe/Istanbul");
#endif

// Runs kavrelctl with `env` added to the test's environment (a null value removes the
// variable) and `input` on its standard input.
CliRun runKavrelctl(const QStringList& args, const QMap<QString, QString>& env = {},
                    const QByteArray& input = {});
// The same with the copy of kavrelctl at `program`.
CliRun runKavrelctlAt(const QString& program, const QStringList& args,
                      const QMap<QString, QString>& env = {}, const QByteArray& input = {});
