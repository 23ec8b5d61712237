/*
 * Builds and runs the SQL that writes records. The two generic writers take a RowMap: its keys
 * become the column list, and its values are bound by position in the same iteration order. The
 * typed overloads bind a record's fields straight into fixed column lists. In all of them, an
 * empty optional becomes SQL NULL, a boolean becomes 0 or 1 and a time becomes ISO text. None
 * opens a transaction or journals; each runs in whatever transaction the caller holds.
 */
#include "data/database/statements.h"

#include "data/database/sqlite.h"

namespace statements {

namespace {

// An empty optional is stored as NULL, not as empty text.
void bindText(sqlite::Statement& statement, int index, const std::optional<QString>& text) {
    if (text)
        statement.bind(index, *text);
    else
        statement.bindNull(index);
}

// The time is written as toIso gives it, with no UTC conversion. Callers that need UTC convert
// first, as updatedAt does below.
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

// Example: {id, name} on categories builds "INSERT OR REPLACE INTO categories (id, name) VALUES
// (?, ?)", with id bound at 1 and name at 2. With OR REPLACE, a row clashing on a unique key is
// deleted and the new row inserted. Columns absent from the map then take their defaults instead
// of keeping their old values.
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

// Example: {id, name} builds "UPDATE t SET id = ?, name = ? WHERE id = ?", and the id value is
// bound at both 1 and 3. The map must carry id. An id matching no row changes nothing and raises
// no SQLite error.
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

// bindAll fills placeholders 1 to 7, and the rest are bound by explicit index, so any column added
// to the list must shift these numbers with it. dueDate is written unconverted; updatedAt is
// converted to UTC.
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

// A missing totalAmount is stored as NULL. period is stored by its name, and the int lists as
// joined text from row::joinInts.
void insertOrReplace(sqlite::Database& db, const PaymentItem& p) {
    sqlite::Statement& statement = db.prepare(
        "INSERT OR REPLACE INTO payment_items (id, title, categoryId, subCategory, totalAmount, "
        "currency, period, installmentCount, installmentMonths, dueDayOfMonth, isAutoRenew, "
        "startDate, endDate, notes, colorHex, iconKey, reminderThresholds, isArchived, isStopped, "
        "stoppedDate, createdAt, updatedAt) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    statement.bindAll(p.id, p.title, p.categoryId);
    bindText(statement, 4, p.subCategory);
    if (p.totalAmount)
        statement.bind(5, *p.totalAmount);
    else
        statement.bindNull(5);
    statement.bind(6, p.currency);
    statement.bind(7, paymentPeriodName(p.period));
    statement.bind(8, qint64(p.installmentCount));
    statement.bind(9, row::joinInts(p.installmentMonths));
    statement.bind(10, qint64(p.dueDayOfMonth));
    statement.bind(11, flag(p.isAutoRenew));
    bindDate(statement, 12, p.startDate);
    bindDate(statement, 13, p.endDate);
    bindText(statement, 14, p.notes);
    bindText(statement, 15, p.colorHex);
    bindText(statement, 16, p.iconKey);
    statement.bind(17, row::joinInts(p.reminderThresholds));
    statement.bind(18, flag(p.isArchived));
    statement.bind(19, flag(p.isStopped));
    bindDate(statement, 20, p.stoppedDate);
    statement.bind(21, p.createdAt.toUtc().toIso());
    statement.bind(22, p.updatedAt.toUtc().toIso());
    statement.run();
}

} // namespace statements
