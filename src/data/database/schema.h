#pragma once

namespace sqlite {
class Database;
}

// Creation of a new database at the current version, and the upgrade of older files.
// Both run inside the caller's transaction.
namespace schema {

void create(sqlite::Database& db);
void upgrade(sqlite::Database& db, int oldVersion);
// Indexes added after version 4 without a version change; run on every open (cheap once made).
void ensureLookupIndexes(sqlite::Database& db);
// Whether every lookup index exists already (a read; opening then needs no write).
bool hasLookupIndexes(sqlite::Database& db);
void insertDefaultCategories(sqlite::Database& db);
// Around a load that replaces every record: without the record and lookup indexes the rows go
// in without an index search each, and building an index afterwards sorts once.
void dropRecordIndexes(sqlite::Database& db);
void createRecordIndexes(sqlite::Database& db);

} // namespace schema
