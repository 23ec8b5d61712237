#include "data/database/statements.h"

#include "data/database/sqlite.h"

namespace statements {

void insertOrReplace(sqlite::Database& db, const char* table, const RowMap& map) {
    std::string sql = std::string("INSERT OR REPLACE INTO ") + table + " (";
    std::string values;
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it != map.begin()) {
            sql += ", ";
            values += ", ";
        }
        sql += it.key();
        values += '?';
    }
    sql += ") VALUES (" + values + ')';
    sqlite::Statement& statement = db.prepare(sql);
    int index = 0;
    for (const auto& value : map)
        statement.bind(++index, value);
    statement.run();
}

void updateById(sqlite::Database& db, const char* table, const RowMap& map) {
    std::string sql = std::string("UPDATE ") + table + " SET ";
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it != map.begin())
            sql += ", ";
        sql += it.key() + " = ?";
    }
    sql += " WHERE id = ?";
    sqlite::Statement& statement = db.prepare(sql);
    int index = 0;
    for (const auto& value : map)
        statement.bind(++index, value);
    statement.bind(++index, map.at("id"));
    statement.run();
}

} // namespace statements
