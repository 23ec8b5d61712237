/*
 * Holds the SQL that builds the record store's tables and indexes, and the steps that bring older
 * files up to the current layout. create lays down all five tables, the record indexes and the
 * journal index, then seeds the default categories. upgrade runs every version step above the
 * file's own version, so a version 1 file passes through all three steps in order. The index lists
 * are shared by creating, dropping and probing: creation puts CREATE INDEX in front of each entry,
 * while dropping and probing cut the index name off at the entry's first space.
 */
#include "data/database/schema.h"

#include "core/utils/clock.h"
#include "data/database/sqlite.h"
#include "data/database/statements.h"
#include "data/models/category.h"

#include <functional>

namespace schema {

namespace {

// Category rows; isArchived and updatedAt are the two columns the version 2 step adds to older
// files.
constexpr const char* kCreateCategories = R"(CREATE TABLE categories (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  iconKey TEXT NOT NULL,
  colorHex TEXT NOT NULL,
  isDefault INTEGER NOT NULL DEFAULT 0,
  subcategories TEXT,
  isArchived INTEGER NOT NULL DEFAULT 0,
  updatedAt TEXT NOT NULL
))";

// Plans; isStopped and stoppedDate are the columns the version 3 step adds.
constexpr const char* kCreatePaymentItems = R"(CREATE TABLE payment_items (
  id TEXT PRIMARY KEY,
  title TEXT NOT NULL,
  categoryId TEXT NOT NULL,
  subCategory TEXT,
  totalAmount REAL,
  currency TEXT NOT NULL DEFAULT 'TRY',
  period TEXT NOT NULL,
  installmentCount INTEGER NOT NULL DEFAULT 1,
  installmentMonths TEXT,
  dueDayOfMonth INTEGER NOT NULL DEFAULT 1,
  isAutoRenew INTEGER NOT NULL DEFAULT 0,
  startDate TEXT,
  endDate TEXT,
  notes TEXT,
  colorHex TEXT,
  iconKey TEXT,
  reminderThresholds TEXT NOT NULL DEFAULT '30,7,1,0',
  isArchived INTEGER NOT NULL DEFAULT 0,
  isStopped INTEGER NOT NULL DEFAULT 0,
  stoppedDate TEXT,
  createdAt TEXT NOT NULL,
  updatedAt TEXT NOT NULL,
  FOREIGN KEY (categoryId) REFERENCES categories (id) ON DELETE CASCADE
))";

// updatedAt comes with version 2, isCancelled and cancelledDate with version 3, and the four alert
// columns with version 4.
constexpr const char* kCreateInstallments = R"(CREATE TABLE installments (
  id TEXT PRIMARY KEY,
  paymentItemId TEXT NOT NULL,
  installmentNumber INTEGER NOT NULL,
  totalInstallments INTEGER NOT NULL,
  amount REAL NOT NULL,
  dueDate TEXT NOT NULL,
  isPaid INTEGER NOT NULL DEFAULT 0,
  paidDate TEXT,
  isCancelled INTEGER NOT NULL DEFAULT 0,
  cancelledDate TEXT,
  customAlertDate TEXT,
  isVoiceAlertEnabled INTEGER NOT NULL DEFAULT 0,
  alertEmail TEXT,
  isEmailAlertEnabled INTEGER NOT NULL DEFAULT 0,
  notes TEXT,
  updatedAt TEXT NOT NULL,
  FOREIGN KEY (paymentItemId) REFERENCES payment_items (id) ON DELETE CASCADE
))";

// Each reminder names both its instalment and its plan, so it can be looked up either way.
constexpr const char* kCreateReminders = R"(CREATE TABLE reminders (
  id TEXT PRIMARY KEY,
  installmentId TEXT NOT NULL,
  paymentItemId TEXT NOT NULL,
  daysBefore INTEGER NOT NULL,
  scheduledDate TEXT NOT NULL,
  isTriggered INTEGER NOT NULL DEFAULT 0,
  isCancelled INTEGER NOT NULL DEFAULT 0,
  updatedAt TEXT NOT NULL,
  FOREIGN KEY (installmentId) REFERENCES installments (id) ON DELETE CASCADE,
  FOREIGN KEY (paymentItemId) REFERENCES payment_items (id) ON DELETE CASCADE
))";

// The change journal. The helper builds each id from the table name, the record id and a
// microsecond count, and parentId holds the owning record for child rows.
constexpr const char* kCreateSyncQueue = R"(CREATE TABLE sync_queue (
  id TEXT PRIMARY KEY,
  action TEXT NOT NULL,
  tableName TEXT NOT NULL,
  recordId TEXT NOT NULL,
  parentId TEXT,
  createdAt TEXT NOT NULL
))";

// Kept out of kRecordIndexes, so dropping the record indexes for a bulk load leaves the journal's
// index in place.
constexpr const char* kIndexSyncQueue =
    "CREATE INDEX idx_sync_queue_tableName ON sync_queue (tableName)";

// The five indexes other than the journal's, in the order of creation.
constexpr const char* kRecordIndexes[] = {
    "idx_payment_items_updatedAt ON payment_items (updatedAt)",
    "idx_installments_updatedAt ON installments (updatedAt)",
    "idx_installments_paymentItemId ON installments (paymentItemId)",
    "idx_reminders_updatedAt ON reminders (updatedAt)",
    "idx_reminders_paymentItemId ON reminders (paymentItemId)",
};

// Beyond the indexes of the schema: updates and lookups by instalment (paying, cancelling)
// and the reminders of coming days (the loaded plans do not hold them) would otherwise scan
// every reminder.
constexpr const char* kLookupIndexes[] = {
    "idx_reminders_installmentId ON reminders (installmentId)",
    "idx_reminders_scheduledDate ON reminders (scheduledDate)",
};

// Runs the statements in order; the first failure skips the rest and is ignored.
void guarded(sqlite::Database& db, std::initializer_list<const char*> statements) {
    // The try wraps the whole loop, so one failure also skips every later statement. For example,
    // if isStopped exists already in the version 3 step, stoppedDate is not attempted either.
    try {
        for (const char* sql : statements)
            db.exec(sql);
    } catch (const std::exception&) {
        // The column exists already: an earlier version or a partial upgrade added it.
    }
}

} // namespace

// Tables go in before the indexes that name them. The plain CREATE INDEX throws on a file that
// already has one, so this is only for an empty file.
void create(sqlite::Database& db) {
    db.exec(kCreateCategories);
    db.exec(kCreatePaymentItems);
    db.exec(kCreateInstallments);
    db.exec(kCreateReminders);
    db.exec(kCreateSyncQueue);
    for (const char* index : kRecordIndexes)
        db.exec(std::string("CREATE INDEX ") + index);
    db.exec(kIndexSyncQueue);
    insertDefaultCategories(db);
}

// The checks are cumulative rather than exclusive: a file at version 2 runs the version 3 and
// version 4 blocks.
void upgrade(sqlite::Database& db, int oldVersion) {
    if (oldVersion < 2) {
        // Taken once, so every row without a matching plan gets the same fallback time.
        const std::string upgradeTime = row::toStd(Clock::now().toIso());
        // Unguarded: if the column already exists, this throws and the caller's transaction undoes
        // the whole upgrade. NOT NULL needs a default on ALTER, so '' is filled in and then
        // overwritten just below.
        db.exec("ALTER TABLE installments ADD COLUMN updatedAt TEXT NOT NULL DEFAULT ''");
        db.exec("ALTER TABLE reminders ADD COLUMN updatedAt TEXT NOT NULL DEFAULT ''");
        // Copies the parent plan's updatedAt onto each instalment; a row whose plan is missing
        // takes upgradeTime through COALESCE.
        db.prepare("UPDATE installments SET updatedAt = COALESCE((SELECT p.updatedAt FROM "
                   "payment_items p WHERE p.id = installments.paymentItemId), ?)")
            .bindAll(RowMap(upgradeTime))
            .run();
        db.prepare("UPDATE reminders SET updatedAt = COALESCE((SELECT p.updatedAt FROM "
                   "payment_items p WHERE p.id = reminders.paymentItemId), ?)")
            .bindAll(RowMap(upgradeTime))
            .run();
        // The journal is rebuilt with the current columns, and any entries in the old layout are
        // discarded.
        db.exec("DROP TABLE IF EXISTS sync_queue");
        db.exec(kCreateSyncQueue);
        db.exec(kIndexSyncQueue);
        // Each column is guarded on its own, so an existing isArchived does not stop updatedAt
        // from being added.
        guarded(db, {"ALTER TABLE categories ADD COLUMN isArchived INTEGER NOT NULL DEFAULT 0"});
        guarded(db, {"ALTER TABLE categories ADD COLUMN updatedAt TEXT NOT NULL DEFAULT ''"});
        // IF NOT EXISTS, since an older file may already hold some of these indexes.
        for (const char* index : kRecordIndexes)
            db.exec(std::string("CREATE INDEX IF NOT EXISTS ") + index);
    }
    if (oldVersion < 3) {
        guarded(db, {"ALTER TABLE payment_items ADD COLUMN isStopped INTEGER NOT NULL DEFAULT 0",
                     "ALTER TABLE payment_items ADD COLUMN stoppedDate TEXT"});
        guarded(db, {"ALTER TABLE installments ADD COLUMN isCancelled INTEGER NOT NULL DEFAULT 0",
                     "ALTER TABLE installments ADD COLUMN cancelledDate TEXT"});
    }
    if (oldVersion < 4) {
        guarded(db, {"ALTER TABLE installments ADD COLUMN customAlertDate TEXT",
                     "ALTER TABLE installments ADD COLUMN isVoiceAlertEnabled INTEGER NOT NULL "
                     "DEFAULT 0",
                     "ALTER TABLE installments ADD COLUMN alertEmail TEXT",
                     "ALTER TABLE installments ADD COLUMN isEmailAlertEnabled INTEGER NOT NULL "
                     "DEFAULT 0"});
    }
}

// Each index is guarded separately, so one failure, such as a missing reminders table, neither
// throws nor stops the other index.
void ensureLookupIndexes(sqlite::Database& db) {
    // A file of a later version may lack the table; it is used as it is.
    for (const char* index : kLookupIndexes)
        guarded(db, {(std::string("CREATE INDEX IF NOT EXISTS ") + index).c_str()});
}

// Drops by name: "idx_reminders_installmentId ON reminders (installmentId)" is cut at its first
// space, leaving "idx_reminders_installmentId". IF EXISTS makes a missing index harmless.
void dropRecordIndexes(sqlite::Database& db) {
    const auto drop = [&](const char* index) {
        const std::string definition(index);
        db.exec("DROP INDEX IF EXISTS " + definition.substr(0, definition.find(' ')));
    };
    for (const char* index : kRecordIndexes)
        drop(index);
    for (const char* index : kLookupIndexes)
        drop(index);
}

// Unlike ensureLookupIndexes, nothing is guarded here, so any failure throws to the caller.
void createRecordIndexes(sqlite::Database& db) {
    for (const char* index : kRecordIndexes)
        db.exec(std::string("CREATE INDEX IF NOT EXISTS ") + index);
    for (const char* index : kLookupIndexes)
        db.exec(std::string("CREATE INDEX IF NOT EXISTS ") + index);
}

// Checks only the lookup indexes, by name in sqlite_master, and returns false at the first one
// missing.
bool hasLookupIndexes(sqlite::Database& db) {
    for (const char* index : kLookupIndexes) {
        const std::string definition(index);
        sqlite::Statement& statement =
            db.prepare("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?");
        statement.bind(1, QString::fromStdString(definition.substr(0, definition.find(' '))));
        const bool found = statement.step();
        // Resetting ends the read, so the cached statement holds no open cursor once the function
        // returns.
        statement.reset();
        if (!found)
            return false;
    }
    return true;
}

// Used both by create and after clearAllData has emptied the tables.
void insertDefaultCategories(sqlite::Database& db) {
    for (const Category& category : Category::defaultCategories())
        statements::insertOrReplace(db, "categories", category.toMap());
}

} // namespace schema
