#include "data/database/statements.h"

#include "data/database/sqlite.h"

namespace statements {

namespace {

void bindText(sqlite::Statement& statement, int index, const std::optional<QString>& text) {
    if (text)
        statement.bind(index, *text);
    else
        statement.bindNull(index);
}

void bindDate(sqlite::Statement& statement, int index, const std::optional<DateTime>& date) {
    if (date)
        statement.bind(index, date->toIso());
    else
        statement.bindNull(index);
}

qint64 flag(bool value) {
    return value ? 1 : 0;
}

} // namespace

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

namespace statements {

void insertOrReplace(sqlite::Database& db, const Installment& i) {
    sqlite::Statement& statement = db.prepare(
        "INSERT OR REPLACE INTO installments (id, paymentItemId, installmentNumber, "
        "totalInstallments, amount, dueDate, isPaid, paidDate, isCancelled, cancelledDate, "
        "customAlertDate, isVoiceAlertEnabled, alertEmail, isEmailAlertEnabled, notes, updatedAt) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    statement.bindAll(i.id, i.paymentItemId, qint64(i.installmentNumber),
                      qint64(i.totalInstallments), i.amount, i.dueDate.toIso(), flag(i.isPaid));
    bindDate(statement, 8, i.paidDate);
    statement.bind(9, flag(i.isCancelled));
    bindDate(statement, 10, i.cancelledDate);
    bindDate(statement, 11, i.customAlertDate);
    statement.bind(12, flag(i.isVoiceAlertEnabled));
    bindText(statement, 13, i.alertEmail);
    statement.bind(14, flag(i.isEmailAlertEnabled));
    bindText(statement, 15, i.notes);
    statement.bind(16, i.updatedAt.toUtc().toIso());
    statement.run();
}

void insertOrReplace(sqlite::Database& db, const Reminder& r) {
    sqlite::Statement& statement =
        db.prepare("INSERT OR REPLACE INTO reminders (id, installmentId, paymentItemId, "
                   "daysBefore, scheduledDate, isTriggered, isCancelled, updatedAt) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    statement.bindAll(r.id, r.installmentId, r.paymentItemId, qint64(r.daysBefore),
                      r.scheduledDate.toIso(), flag(r.isTriggered), flag(r.isCancelled),
                      r.updatedAt.toUtc().toIso());
    statement.run();
}

} // namespace statements
