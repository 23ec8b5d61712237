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

// Runs kavrelctl with `env` added to the test's environment (a null value removes the
// variable) and `input` on its standard input.
CliRun runKavrelctl(const QStringList& args, const QMap<QString, QString>& env = {},
                    const QByteArray& input = {});
