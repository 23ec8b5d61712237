#include "core/utils/app_paths.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString& overrideSlot() {
    static QString dir = qEnvironmentVariable("KAVREL_DATA_DIR");
    return dir;
}
} // namespace

namespace AppPaths {

QString dataDirOverride() {
    return overrideSlot();
}

void setDataDirOverride(const QString& dir) {
    overrideSlot() = dir;
}

QString documentsDir() {
    if (!overrideSlot().isEmpty())
        return overrideSlot();
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return dir.isEmpty() ? QDir::homePath() : dir;
}

QString databasePath() {
    return QDir(documentsDir()).filePath(QStringLiteral("kavrel.db"));
}

QString settingsFilePath() {
    if (overrideSlot().isEmpty())
        return {};
    return QDir(overrideSlot()).filePath(QStringLiteral("kavrel-settings.ini"));
}

QString tempDir() {
    return QDir::tempPath();
}

} // namespace AppPaths
