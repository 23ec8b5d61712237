/*
 * Resolves every folder and file path from one shared override string, read once from
 * KAVREL_DATA_DIR and replaceable by setDataDirOverride. While the override is set, the documents
 * folder, the data folder and the settings file all sit in it, and no legacy database path is
 * reported. While it is empty, each path falls back to a platform location. Paths come back as
 * plain strings, so set the override before anything asks for a path.
 */
#include "core/utils/app_paths.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString& overrideSlot() {
    // The static is set up on the first call only, so the environment variable is read once per
    // process and later changes come only through setDataDirOverride.
    static QString dir = qEnvironmentVariable("KAVREL_DATA_DIR");
    return dir;
}

QString userDocumentsDir() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return dir.isEmpty() ? QDir::homePath() : dir;
}

const QString kDatabaseName = QStringLiteral("kavrel.db");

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
    return userDocumentsDir();
}

QString dataDir() {
    if (!overrideSlot().isEmpty())
        return overrideSlot();
#ifdef KAVREL_DATA_IN_DOCUMENTS
    return userDocumentsDir();
#else
    // Out of the folder that file dialogs and file managers browse: a process that opens and
    // closes the database file outside SQLite drops every lock SQLite holds on it.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Without a generic data location the usual default under the home folder is used; a home of
    // /home/a gives /home/a/.local/share/kavrel.
    return QDir(base.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : base)
        .filePath(QStringLiteral("kavrel"));
#endif
}

QString databasePath() {
    return QDir(dataDir()).filePath(kDatabaseName);
}

QString legacyDatabasePath() {
    if (!overrideSlot().isEmpty())
        return {};
    const QString legacy = QDir(userDocumentsDir()).filePath(kDatabaseName);
    // Empty when the Documents copy would be the very file databasePath() names, as with
    // KAVREL_DATA_IN_DOCUMENTS, so a file is never taken for its own predecessor.
    return legacy == databasePath() ? QString() : legacy;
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
