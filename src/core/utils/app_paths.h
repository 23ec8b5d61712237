#pragma once

#include <QString>

// Where the program keeps its files. KAVREL_DATA_DIR puts the database and the settings file
// in one folder (tests, portable use). Otherwise the database lives in the user's data folder
// ($XDG_DATA_HOME/kavrel; the Documents folder on Windows) and the settings in the platform's
// settings location. Backups and reports are offered in the Documents folder.
namespace AppPaths {

QString dataDirOverride();                   // empty when KAVREL_DATA_DIR is not set
void setDataDirOverride(const QString& dir); // what --data-dir sets
QString documentsDir();
QString dataDir();
QString databasePath(); // dataDir() + "/kavrel.db"
// Where earlier versions kept the database; empty where that is still dataDir().
QString legacyDatabasePath();
QString settingsFilePath(); // empty: the platform's default settings location
QString tempDir();

} // namespace AppPaths
