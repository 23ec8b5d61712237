#pragma once

#include "data/models/row_map.h"

namespace sqlite {
class Database;
}

// Row-map writes; the column list comes from the map's keys (our own record keys, never
// outside input), the values are bound as parameters.
namespace statements {

void insertOrReplace(sqlite::Database& db, const char* table, const RowMap& map);
void updateById(sqlite::Database& db, const char* table, const RowMap& map);

} // namespace statements
