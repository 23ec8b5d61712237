#include "platform/installed_program.h"

#include <QtGlobal>

#if !defined(Q_OS_WIN)
#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

// The `kavrel` found on the program path is this one.
bool isInstalledProgram() {
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("kavrel"));
    return !onPath.isEmpty() &&
           QFileInfo(onPath).canonicalFilePath() ==
               QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
}
#endif
