#pragma once

// What the store's operations share across their files: the transaction they write in, the
// names the sync journal uses and the time they stamp.

#include "core/utils/clock.h"
#include "data/database/sqlite.h"
#include "data/database/sqlite_helper.h"

#include <QStringList>

#include <optional>

namespace sqlite_helper {

inline const QString kInsert = QStringLiteral("INSERT");
inline const QString kUpdate = QStringLiteral("UPDATE");
inline const QString kDelete = QStringLiteral("DELETE");
inline const QString kItems = QStringLiteral("payment_items");
inline const QString kInstallments = QStringLiteral("installments");
inline const QString kReminders = QStringLiteral("reminders");
inline const QString kCategories = QStringLiteral("categories");

inline QString nowStamp() {
    return Clock::nowUtc().toIso();
}

inline QStringList selectIds(sqlite::Database& db, const char* sql, const QString& key) {
    sqlite::Statement& statement = db.prepare(sql);
    statement.bind(1, key);
    QStringList ids;
    while (statement.step())
        ids.append(statement.text(0));
    return ids;
}

} // namespace sqlite_helper

// The transaction an operation writes in: its own, or the one runInTransaction opened.
class SqliteHelper::Scope {
public:
    explicit Scope(SqliteHelper& helper)
        : db(helper.m_outerTransaction ? helper.database() : helper.databaseForWrite()) {
        if (helper.m_outerTransaction) {
            m_transaction = helper.m_outerTransaction;
        } else {
            m_own.emplace(db);
            m_transaction = &*m_own;
        }
    }
    sqlite::Transaction& transaction() { return *m_transaction; }
    void commit() {
        if (m_own)
            m_own->commit();
    }

    sqlite::Database& db;

private:
    std::optional<sqlite::Transaction> m_own;
    sqlite::Transaction* m_transaction = nullptr;
};
