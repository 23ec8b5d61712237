#pragma once

#include <QString>

// Where the program keeps its files. KAVREL_DATA_DIR puts the database and the settings file
// in one folder (tests, portable use); otherwise the database lives in the Documents folder
// and the settings in the platform's settings location.
namespace AppPaths {

QString dataDirOverride();                   // empty when KAVREL_DATA_DIR is not set
void setDataDirOverride(const QString& dir); // what --data-dir sets
QString documentsDir();
QString databasePath();     // documentsDir() + "/kavrel.db"
QString settingsFilePath(); // empty: the platform's default settings location
QString tempDir();

} // namespace AppPaths
