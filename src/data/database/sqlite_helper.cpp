#include "data/database/sqlite_helper.h"

#include "core/utils/clock.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "core/utils/private_files.h"
#include "data/database/schema.h"
#include "data/database/sqlite.h"
#include "data/database/sqlite_helper_scope.h"
#include "data/database/statements.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using sqlite::Database;
using sqlite::Statement;
using sqlite::Transaction;

using namespace sqlite_helper;

SqliteHelper::SqliteHelper(QString path)
    : m_path(std::move(path)) {}

SqliteHelper::~SqliteHelper() = default;

// Once m_openError is set, every call throws it without trying to open the file again.
Database& SqliteHelper::database() {
    if (!m_db && !m_openError)
        open();
    if (m_openError)
        throw DatabaseError(*m_openError);
    return *m_db;
}

Database& SqliteHelper::databaseForWrite() {
    reopenIfReplaced();
    return database();
}

// Does nothing inside an outer transaction: closing then would drop the transaction's work and
// leave its Transaction referring to a closed connection. If the reopen fails, m_db stays null and
// m_openError is set, so the caller's next database() call throws.
bool SqliteHelper::reopenIfReplaced() {
    if (!m_db || m_outerTransaction || !m_db->filesReplaced())
        return false;
    logDiagnostic(QStringLiteral("SqliteHelper reopen"),
                  QStringLiteral("%1 or its WAL was deleted or replaced under the open connection "
                                 "(another process removed it); opening it again")
                      .arg(m_path));
    m_db->closeWithoutCheckpoint();
    m_db.reset();
    ++m_generation;
    open();
    return true;
}

void SqliteHelper::open() {
    try {
        // SQLite gives its journal and WAL files the database file's permissions.
        if (m_path != u":memory:")
            private_files::ensurePrivateFile(m_path);
        auto db = std::make_unique<Database>(m_path);
        // Record ids are random, so a restore or merge of thousands of plans touches pages
        // all over each index; with SQLite's 2 MiB default the pages spill and are read back
        // again and again. The cache only grows as far as it is used.
        db->exec("PRAGMA cache_size = -32768");
        // Readers never wait for a writer, and a writer only for the other writer; the mode
        // stays with the file.
        db->exec("PRAGMA journal_mode = WAL");
        // A store already at this version needs no write: opening it then never waits for
        // another process's transaction.
        if (db->userVersion() != kSchemaVersion || !schema::hasLookupIndexes(*db)) {
            Transaction transaction(*db);
            // Read again under the write lock, because another process may have upgraded the file
            // since the first check.
            const int version = db->userVersion();
            // 0 means a fresh file. A version above kSchemaVersion is neither created nor
            // upgraded; the next line then stamps it with kSchemaVersion like any other version.
            if (version == 0)
                schema::create(*db);
            else if (version < kSchemaVersion)
                schema::upgrade(*db, version);
            if (version != kSchemaVersion)
                db->exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
            schema::ensureLookupIndexes(*db);
            transaction.commit();
        }
        // Recorded after the WAL mode is set and the schema work is done, so the WAL and
        // shared-memory files exist to be captured.
        db->rememberFiles();
        m_db = std::move(db);
    } catch (const std::exception& error) {
        m_openError = errorText(error);
    }
}

// A nested call runs inline, so its exception reaches the outermost call and rolls back all the
// work.
void SqliteHelper::runInTransaction(const std::function<void()>& work) {
    if (m_outerTransaction) {
        work();
        return;
    }
    Transaction transaction(databaseForWrite());
    m_outerTransaction = &transaction;
    try {
        work();
    } catch (...) {
        // The pointer is cleared before the Transaction's destructor rolls back, so nothing refers
        // to a dead Transaction.
        m_outerTransaction = nullptr;
        throw;
    }
    // Cleared before the commit as well, so the pointer is already null if the commit throws.
    m_outerTransaction = nullptr;
    transaction.commit();
}

// Dropping the indexes inside the transaction means a failure in work rolls the drop back and the
// indexes return. Inside an outer transaction, the whole load becomes part of that transaction.
void SqliteHelper::runBulkLoad(const std::function<void()>& work) {
    runInTransaction([&] {
        schema::dropRecordIndexes(database());
        work();
        schema::createRecordIndexes(database());
    });
}

// Ids take the form table_record_micros. For a table T and record R at micros 5000, the id is
// T_R_5000; if that id is taken, it tries T_R_5001, and so on until a free one is found.
void SqliteHelper::enqueue(Transaction& transaction, const QString& action,
                           const QString& tableName, const QString& recordId,
                           const std::optional<QString>& parentId) {
    Database& db = transaction.database();
    // Two changes of one record within the same microsecond (or under a frozen clock) would
    // share an id; take the next free microsecond instead of failing the operation.
    qint64 micros = Clock::nowUtc().toEpochMicros();
    const QString prefix = tableName + u'_' + recordId + u'_';
    Statement& exists = db.prepare("SELECT 1 FROM sync_queue WHERE id = ?");
    for (;;) {
        // Reset before each bind because the previous round left the statement finished, and reset
        // again after the step to end the read.
        exists.reset();
        exists.bind(1, prefix + QString::number(micros));
        const bool taken = exists.step();
        exists.reset();
        if (!taken)
            break;
        ++micros;
    }
    Statement& insert = db.prepare("INSERT INTO sync_queue (id, action, tableName, recordId, "
                                   "parentId, createdAt) VALUES (?, ?, ?, ?, ?, ?)");
    // bindAll fills parameters 1 to 4. The id's microseconds and the createdAt text come from two
    // separate clock reads.
    insert.bindAll(prefix + QString::number(micros), action, tableName, recordId);
    if (parentId)
        insert.bind(5, *parentId);
    else
        insert.bindNull(5);
    insert.bind(6, Clock::now().toIso());
    insert.run();
}

// Instalment journal rows carry the plan id as their parent, and reminder rows carry their
// instalment id.
void SqliteHelper::insertPaymentItem(const PaymentItem& item, bool isFromRemote) {
    Scope scope(*this);
    statements::insertOrReplace(scope.db, item);
    for (const Installment& installment : item.installments)
        statements::insertOrReplace(scope.db, installment);
    for (const Reminder& reminder : item.reminders)
        statements::insertOrReplace(scope.db, reminder);
    if (!isFromRemote) {
        enqueue(scope.transaction(), kInsert, kItems, item.id);
        for (const Installment& installment : item.installments)
            enqueue(scope.transaction(), kInsert, kInstallments, installment.id, item.id);
        for (const Reminder& reminder : item.reminders)
            enqueue(scope.transaction(), kInsert, kReminders, reminder.id, reminder.installmentId);
    }
    scope.commit();
}

// Replaces all of the plan's children. Every new child is journaled as an insert, and only the old
// ids missing from the new set as deletes. For example, old instalments {a, b} and new {b, c} give
// inserts for b and c and a delete for a. Reminder deletes carry the plan id, while reminder
// inserts carry the instalment id.
void SqliteHelper::updatePaymentItem(const PaymentItem& item, bool isFromRemote) {
    Scope scope(*this);
    Database& db = scope.db;
    statements::updateById(db, "payment_items", item.toMap());
    // The old ids must be read before the DELETE below removes them.
    const QStringList oldInstallments =
        selectIds(db, "SELECT id FROM installments WHERE paymentItemId = ?", item.id);
    const QStringList oldReminders =
        selectIds(db, "SELECT id FROM reminders WHERE paymentItemId = ?", item.id);

    db.prepare("DELETE FROM installments WHERE paymentItemId = ?").bindAll(item.id).run();
    for (const Installment& installment : item.installments)
        statements::insertOrReplace(db, installment);
    db.prepare("DELETE FROM reminders WHERE paymentItemId = ?").bindAll(item.id).run();
    for (const Reminder& reminder : item.reminders)
        statements::insertOrReplace(db, reminder);

    if (!isFromRemote) {
        Transaction& tx = scope.transaction();
        enqueue(tx, kUpdate, kItems, item.id);
        QSet<QString> newInstallments;
        for (const Installment& installment : item.installments) {
            newInstallments.insert(installment.id);
            enqueue(tx, kInsert, kInstallments, installment.id, item.id);
        }
        QSet<QString> newReminders;
        for (const Reminder& reminder : item.reminders) {
            newReminders.insert(reminder.id);
            enqueue(tx, kInsert, kReminders, reminder.id, reminder.installmentId);
        }
        for (const QString& id : oldInstallments)
            if (!newInstallments.contains(id))
                enqueue(tx, kDelete, kInstallments, id, item.id);
        for (const QString& id : oldReminders)
            if (!newReminders.contains(id))
                enqueue(tx, kDelete, kReminders, id, item.id);
    }
    scope.commit();
}

// The children are removed explicitly, before their plan. Only the plan gets a journal entry; its
// children get none.
void SqliteHelper::deletePaymentItem(const QString& id, bool isFromRemote) {
    Scope scope(*this);
    scope.db.prepare("DELETE FROM reminders WHERE paymentItemId = ?").bindAll(id).run();
    scope.db.prepare("DELETE FROM installments WHERE paymentItemId = ?").bindAll(id).run();
    scope.db.prepare("DELETE FROM payment_items WHERE id = ?").bindAll(id).run();
    if (!isFromRemote)
        enqueue(scope.transaction(), kDelete, kItems, id);
    scope.commit();
}

void SqliteHelper::insertCategory(const Category& category, bool isFromRemote) {
    Scope scope(*this);
    statements::insertOrReplace(scope.db, "categories", category.toMap());
    if (!isFromRemote)
        enqueue(scope.transaction(), kInsert, kCategories, category.id);
    scope.commit();
}

void SqliteHelper::updateCategory(const Category& category, bool isFromRemote) {
    Scope scope(*this);
    statements::updateById(scope.db, "categories", category.toMap());
    if (!isFromRemote)
        enqueue(scope.transaction(), kUpdate, kCategories, category.id);
    scope.commit();
}

// Always journaled, with no remote variant. The category's plans are left in place here.
void SqliteHelper::deleteCategory(const QString& id) {
    Scope scope(*this);
    scope.db.prepare("DELETE FROM categories WHERE id = ?").bindAll(id).run();
    enqueue(scope.transaction(), kDelete, kCategories, id);
    scope.commit();
}

// Three queries in all, with the children grouped by plan id in memory. take moves each group out
// exactly once. Children whose plan is skipped as archived, or missing, are dropped with the hash.
// Unless reminders are read, every plan gets an empty reminder list.
QList<PaymentItem> SqliteHelper::getAllPaymentItems(bool includeArchived, Reminders reminders) {
    Database& db = database();
    // One query per table, grouped in memory: the same result as two queries per item.
    QHash<QString, QList<Installment>> installmentsByItem;
    {
        Statement& statement =
            db.prepare("SELECT * FROM installments ORDER BY dueDate ASC, rowid ASC");
        RowMap row;
        while (statement.step()) {
            statement.fillRow(row);
            Installment installment = Installment::fromMap(row);
            installmentsByItem[installment.paymentItemId].append(std::move(installment));
        }
    }
    QHash<QString, QList<Reminder>> remindersByItem;
    if (reminders == Reminders::read) {
        Statement& statement = db.prepare("SELECT * FROM reminders ORDER BY rowid ASC");
        RowMap row;
        while (statement.step()) {
            statement.fillRow(row);
            Reminder reminder = Reminder::fromMap(row);
            remindersByItem[reminder.paymentItemId].append(std::move(reminder));
        }
    }
    Statement& statement = db.prepare(
        includeArchived
            ? "SELECT * FROM payment_items ORDER BY createdAt DESC"
            : "SELECT * FROM payment_items WHERE isArchived = 0 ORDER BY createdAt DESC");
    QList<PaymentItem> items;
    while (statement.step()) {
        const RowMap map = statement.row();
        const QString id = row::anyText(map, "id");
        items.append(
            PaymentItem::fromMap(map, installmentsByItem.take(id), remindersByItem.take(id)));
    }
    return items;
}

QStringList SqliteHelper::paymentItemIds() {
    Statement& statement =
        database().prepare("SELECT id FROM payment_items ORDER BY createdAt DESC");
    QStringList ids;
    while (statement.step())
        ids.append(statement.text(0));
    return ids;
}

// Returns nullopt for an unknown id without running the child queries.
std::optional<PaymentItem> SqliteHelper::getPaymentItem(const QString& id, Reminders reminders) {
    Database& db = database();
    Statement& itemStatement = db.prepare("SELECT * FROM payment_items WHERE id = ?");
    itemStatement.bind(1, id);
    if (!itemStatement.step())
        return std::nullopt;
    const RowMap map = itemStatement.row();
    itemStatement.reset(); // ends the read before the next statements
    QList<Installment> installments;
    {
        Statement& statement = db.prepare(
            "SELECT * FROM installments WHERE paymentItemId = ? ORDER BY dueDate ASC, rowid ASC");
        statement.bind(1, id);
        RowMap row;
        while (statement.step()) {
            statement.fillRow(row);
            installments.append(Installment::fromMap(row));
        }
    }
    return PaymentItem::fromMap(map, std::move(installments),
                                reminders == Reminders::read ? remindersOf(id) : QList<Reminder>());
}

// Resetting at the end ends the read, so a caller such as getPaymentItem can go on preparing other
// statements.
QList<Reminder> SqliteHelper::remindersOf(const QString& itemId) {
    Statement& statement =
        database().prepare("SELECT * FROM reminders WHERE paymentItemId = ? ORDER BY rowid ASC");
    statement.bind(1, itemId);
    QList<Reminder> reminders;
    RowMap row;
    while (statement.step()) {
        statement.fillRow(row);
        reminders.append(Reminder::fromMap(row));
    }
    statement.reset();
    return reminders;
}

// Filters in two passes. For first = day D and last = day D+2, the text range runs from D-2
// inclusive to D+5 exclusive. The parsed local date then keeps only D to D+2. Matches carry their
// rowid, so both passes can be merged in table order.
QList<Reminder> SqliteHelper::remindersBetween(QDate first, QDate last) {
    Database& db = database();
    // The stored text starts with the date, UTC or local: two days either side cover every
    // offset, and the exact local day is checked on the parsed value. Texts in another form
    // (a compact date, a signed year) are few and are read in a second pass.
    const auto day = [](QDate date) { return date.toString(Qt::ISODate); };
    Statement& inRange = db.prepare("SELECT rowid, * FROM reminders WHERE scheduledDate >= ? AND "
                                    "scheduledDate < ? ORDER BY rowid ASC");
    inRange.bind(1, day(first.addDays(-2)));
    inRange.bind(2, day(last.addDays(3)));
    QList<std::pair<qint64, Reminder>> found;
    RowMap row;
    const auto take = [&](Statement& statement) {
        while (statement.step()) {
            statement.fillRow(row);
            Reminder reminder = Reminder::fromMap(row);
            const QDate scheduled = reminder.scheduledDate.localDate();
            if (scheduled >= first && scheduled <= last)
                found.append({statement.integer(0), std::move(reminder)});
        }
        statement.reset();
    };
    take(inRange);
    // Marks the end of the first part, which is already sorted by rowid.
    const qsizetype ordered = found.size();
    Statement& otherForm =
        db.prepare("SELECT rowid, * FROM reminders WHERE scheduledDate NOT GLOB "
                   "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*' ORDER BY rowid ASC");
    take(otherForm);
    // Both parts are sorted by rowid, so a merge restores the overall rowid order without a full
    // sort.
    if (found.size() > ordered)
        std::inplace_merge(found.begin(), found.begin() + ordered, found.end(),
                           [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<Reminder> reminders;
    reminders.reserve(found.size());
    for (auto& [rowid, reminder] : found)
        reminders.append(std::move(reminder));
    return reminders;
}

// A plan without reminders has no entry in the hash; callers read that absence as zero.
QHash<QString, qsizetype> SqliteHelper::reminderCounts() {
    Statement& statement =
        database().prepare("SELECT paymentItemId, count(*) FROM reminders GROUP BY paymentItemId");
    QHash<QString, qsizetype> counts;
    while (statement.step())
        counts.insert(statement.text(0), qsizetype(statement.integer(1)));
    return counts;
}

qsizetype SqliteHelper::reminderCountOf(const QString& itemId) {
    Statement& statement =
        database().prepare("SELECT count(*) FROM reminders WHERE paymentItemId = ?");
    statement.bind(1, itemId);
    const qsizetype count = statement.step() ? qsizetype(statement.integer(0)) : 0;
    statement.reset();
    return count;
}

// Builds and visits one plan at a time, so only the current plan's rows are in memory. visit must
// not prepare these same SQL texts, for example through remindersOf or getAllPaymentItems, because
// prepare would reset the shared cached statement in the middle of the walk.
void SqliteHelper::forEachPaymentItem(bool includeArchived,
                                      const std::function<void(const PaymentItem&)>& visit) {
    Database& db = database();
    // One snapshot for the whole walk, unless the caller's transaction already is one.
    struct ReadSnapshot {
        Database* db = nullptr;
        // BEGIN DEFERRED holds one read snapshot, so every plan comes from the same committed
        // state. Passing nullptr inside an outer transaction skips it.
        explicit ReadSnapshot(Database* d)
            : db(d) {
            if (db)
                db->exec("BEGIN DEFERRED");
        }
        ~ReadSnapshot() {
            if (db) {
                try {
                    db->exec("COMMIT");
                } catch (const std::exception&) {
                    // Nothing was written; a failed end of a read leaves nothing to keep.
                }
            }
        }
    } snapshot(m_outerTransaction ? nullptr : &db);

    Statement& items = db.prepare(
        includeArchived
            ? "SELECT * FROM payment_items ORDER BY createdAt DESC"
            : "SELECT * FROM payment_items WHERE isArchived = 0 ORDER BY createdAt DESC");
    Statement& installmentsOf = db.prepare(
        "SELECT * FROM installments WHERE paymentItemId = ? ORDER BY dueDate ASC, rowid ASC");
    Statement& remindersOf =
        db.prepare("SELECT * FROM reminders WHERE paymentItemId = ? ORDER BY rowid ASC");
    RowMap row;
    while (items.step()) {
        const RowMap map = items.row();
        const QString id = row::anyText(map, "id");
        QList<Installment> installments;
        // The reset comes before each bind because the previous plan's loop left the statement
        // finished.
        installmentsOf.reset();
        installmentsOf.bind(1, id);
        while (installmentsOf.step()) {
            installmentsOf.fillRow(row);
            installments.append(Installment::fromMap(row));
        }
        installmentsOf.reset();
        QList<Reminder> reminders;
        remindersOf.reset();
        remindersOf.bind(1, id);
        while (remindersOf.step()) {
            remindersOf.fillRow(row);
            reminders.append(Reminder::fromMap(row));
        }
        remindersOf.reset();
        visit(PaymentItem::fromMap(map, std::move(installments), std::move(reminders)));
    }
    items.reset();
}

// The highest journal rowid, or 0 for an empty journal.
qint64 SqliteHelper::journalMark() {
    Statement& statement = database().prepare("SELECT coalesce(max(rowid), 0) FROM sync_queue");
    const qint64 mark = statement.step() ? statement.integer(0) : 0;
    statement.reset();
    return mark;
}

// Counts only instalments and reminders; plans and categories are not included.
qsizetype SqliteHelper::recordCount() {
    Statement& statement = database().prepare(
        "SELECT (SELECT count(*) FROM installments) + (SELECT count(*) FROM reminders)");
    const qsizetype count = statement.step() ? qsizetype(statement.integer(0)) : 0;
    statement.reset();
    return count;
}

qint64 SqliteHelper::dataVersion() {
    // A connection opened again counts its versions anew: the generation keeps the answer
    // moving, so whoever watches reloads what it may have missed.
    reopenIfReplaced();
    sqlite::Statement& statement = database().prepare("PRAGMA data_version");
    const qint64 version = statement.step() ? statement.integer(0) : 0;
    statement.reset();
    // Shifting the generation by 40 bits keeps connections apart: generation 1 with version 7
    // gives 1099511627776 + 7 = 1099511627783.
    return (m_generation << 40) + version;
}

// Categories come back in insertion (rowid) order.
QList<Category> SqliteHelper::getCategories() {
    Statement& statement = database().prepare("SELECT * FROM categories ORDER BY rowid ASC");
    QList<Category> categories;
    while (statement.step())
        categories.append(Category::fromMap(statement.row()));
    return categories;
}

void SqliteHelper::clearAllData() {
    Scope scope(*this);
    // Children are deleted before their parents, and the journal is emptied too, so the clear
    // leaves no journal entry. The defaults are seeded again in the same scope.
    scope.db.exec("DELETE FROM reminders; DELETE FROM installments; DELETE FROM payment_items; "
                  "DELETE FROM categories; DELETE FROM sync_queue;");
    schema::insertDefaultCategories(scope.db);
    scope.commit();
}
