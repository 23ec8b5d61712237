/*
 * Keeps snoozed reminders in a reminder_snoozes table on the main store's connection, one row per
 * installment. The first snooze creates the table; remove and every reader first ask tableExists
 * and answer empty when it is missing, so a store that never snoozed needs no schema change.
 * stillDue joins installments and payment items so that only snoozes of open installments of
 * running, unarchived items count.
 */
#include "data/database/reminder_snooze_store.h"

#include "core/utils/clock.h"
#include "data/database/sqlite.h"
#include "data/database/sqlite_helper.h"

using sqlite::Statement;
using sqlite::Transaction;

ReminderSnoozeStore::ReminderSnoozeStore(SqliteHelper& store)
    : m_store(store) {}

// Asked every time (one lookup in the schema): the file may have been replaced meanwhile.
bool ReminderSnoozeStore::tableExists() {
    Statement& statement = m_store.database().prepare(
        "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'reminder_snoozes'");
    // step tells whether a row came back; reset lets the same prepared statement run again on the
    // next call.
    const bool exists = statement.step();
    statement.reset();
    return exists;
}

void ReminderSnoozeStore::snooze(const QString& installmentId, const DateTime& until) {
    sqlite::Database& db = m_store.database();
    // Creating the table and writing the row happen within one transaction.
    Transaction transaction(db);
    db.exec("CREATE TABLE IF NOT EXISTS reminder_snoozes ("
            "installmentId TEXT PRIMARY KEY NOT NULL, "
            "snoozedUntil TEXT NOT NULL, "
            "updatedAt TEXT NOT NULL)");
    // INSERT OR REPLACE on the primary key: snoozing an installment again overwrites its moment
    // instead of adding a row. until is kept as local-time ISO text, updatedAt as UTC.
    db.prepare("INSERT OR REPLACE INTO reminder_snoozes (installmentId, snoozedUntil, updatedAt) "
               "VALUES (?, ?, ?)")
        .bindAll(installmentId, until.toLocal().toIso(), Clock::nowUtc().toIso())
        .run();
    transaction.commit();
}

void ReminderSnoozeStore::remove(const QStringList& installmentIds) {
    // With no table there is nothing to delete, and returning here keeps remove from creating one.
    if (installmentIds.isEmpty() || !tableExists())
        return;
    sqlite::Database& db = m_store.database();
    Transaction transaction(db);
    // All deletes share one transaction; an id with no row deletes nothing.
    for (const QString& id : installmentIds)
        db.prepare("DELETE FROM reminder_snoozes WHERE installmentId = ?").bind(1, id).run();
    transaction.commit();
}

std::optional<DateTime> ReminderSnoozeStore::until(const QString& installmentId) {
    if (!tableExists())
        return std::nullopt;
    Statement& statement = m_store.database().prepare(
        "SELECT snoozedUntil FROM reminder_snoozes WHERE installmentId = ?");
    statement.bind(1, installmentId);
    std::optional<DateTime> found;
    // At most one row, by the primary key; a moment that does not parse gives nullopt, the same as
    // no snooze.
    if (statement.step())
        found = DateTime::parse(statement.text(0));
    statement.reset();
    return found;
}

QHash<QString, DateTime> ReminderSnoozeStore::all() {
    QHash<QString, DateTime> snoozes;
    if (!tableExists())
        return snoozes;
    Statement& statement =
        m_store.database().prepare("SELECT installmentId, snoozedUntil FROM reminder_snoozes");
    while (statement.step()) {
        // A moment that does not read is no snooze; the next one replaces the row.
        if (const std::optional<DateTime> until = DateTime::parse(statement.text(1)))
            snoozes.insert(statement.text(0), *until);
    }
    return snoozes;
}

QSet<QString> ReminderSnoozeStore::stillDue(const QStringList& installmentIds) {
    QSet<QString> due;
    if (!tableExists())
        return due;
    // One query per id. An id with no snooze row, or whose installment is paid or cancelled, or
    // whose item is stopped or archived, stays out: for ids "a" and "b", both snoozed but b paid,
    // the result is {"a"}.
    for (const QString& id : installmentIds) {
        Statement& statement = m_store.database().prepare(
            "SELECT 1 FROM reminder_snoozes s JOIN installments i ON i.id = s.installmentId "
            "JOIN payment_items p ON p.id = i.paymentItemId WHERE s.installmentId = ? AND "
            "i.isPaid = 0 AND i.isCancelled = 0 AND p.isStopped = 0 AND p.isArchived = 0");
        statement.bind(1, id);
        if (statement.step())
            due.insert(id);
        statement.reset();
    }
    return due;
}
