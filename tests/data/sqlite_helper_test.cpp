/*
 * Exercises the payment store against a temporary SQLite file and a frozen clock: the default
 * schema and indexes, how plans, instalments and reminders are written and read back, which
 * sync_queue journal rows each change leaves, paid, cancelled and stopped state, rollback when a
 * statement fails, and upgrades of older files. The small helpers at the top read the raw tables
 * through helper.database(), so the tests can check stored rows directly rather than only through
 * the helper's own readers. The Store fixture gives each test a fresh database. Migration writes a
 * file by hand and only then opens it with SqliteHelper.
 */
#include "core/utils/errors.h"
#include "data/database/sqlite.h"
#include "data/database/sqlite_helper.h"
#include "support/clock_fixture.h"
#include "support/record_builders.h"
#include "support/temp_database.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// One sync_queue row as text. The defaulted equality lets a whole journal be compared with
// EXPECT_EQ.
struct JournalRow {
    QString action, table, record, parent;
    bool operator==(const JournalRow&) const = default;
};

// Reads every journal row in rowid order, so an expected list can follow the order in which the
// helper wrote its entries. The loop steps to the end, so the statement is exhausted.
std::vector<JournalRow> journal(SqliteHelper& helper) {
    sqlite::Statement& s = helper.database().prepare(
        "SELECT action, tableName, recordId, parentId FROM sync_queue ORDER BY rowid");
    std::vector<JournalRow> rows;
    while (s.step())
        rows.push_back({s.text(0), s.text(1), s.text(2), s.text(3)});
    return rows;
}

QStringList columns(SqliteHelper& helper, const char* table) {
    sqlite::Statement& s = helper.database().prepare(
        std::string("SELECT name FROM pragma_table_info('") + table + "')");
    QStringList names;
    while (s.step())
        names.append(s.text(0));
    return names;
}

// Returns the first column of the first row, or -1 when there is no row. The statement is reset
// because only one row is read.
int count(SqliteHelper& helper, const std::string& sql) {
    sqlite::Statement& s = helper.database().prepare(sql);
    const int n = s.step() ? int(s.integer(0)) : -1;
    s.reset();
    return n;
}

// The clock is declared before db, so members are built in that order and the time is already
// frozen when the database is created.
class Store : public ::testing::Test {
protected:
    ScopedClock clock{DateTime::local(2025, 3, 15, 10)};
    TempDatabase db;
};

// A fresh file must be at schema version 4, hold the four default categories from cat_arac to
// cat_digera, hold no plans, and have eight idx_ indexes.
TEST_F(Store, newFileHasDefaultsAtVersionFour) {
    EXPECT_EQ(db->database().userVersion(), 4);
    const QList<Category> categories = db->getCategories();
    ASSERT_EQ(categories.size(), 4);
    EXPECT_EQ(categories[0].id, QStringLiteral("cat_arac"));
    EXPECT_EQ(categories[3].id, QStringLiteral("cat_digera"));
    EXPECT_TRUE(db->getAllPaymentItems(true).isEmpty());
    EXPECT_EQ(count(db.helper(), "SELECT count(*) FROM sqlite_master WHERE type='index' AND "
                                 "name LIKE 'idx_%'"),
              8);
    // Updates by instalment and reads by day use an index instead of scanning every reminder.
    for (const auto& [sql, index] :
         {std::pair{"UPDATE reminders SET isCancelled = 1 WHERE installmentId = 'x'",
                    "idx_reminders_installmentId"},
          std::pair{"SELECT * FROM reminders WHERE scheduledDate >= 'a' AND scheduledDate < 'b'",
                    "idx_reminders_scheduledDate"}}) {
        // The detail text, column 3 of the first EXPLAIN QUERY PLAN row, names any index SQLite
        // chose.
        sqlite::Statement& plan = db->database().prepare(std::string("EXPLAIN QUERY PLAN ") + sql);
        ASSERT_TRUE(plan.step());
        EXPECT_TRUE(plan.text(3).contains(QLatin1String(index))) << plan.text(3).toStdString();
        plan.reset();
    }
}

// The loaded plans leave their reminders in the store; they are read by plan or by day.
TEST_F(Store, remindersAreReadByPlanOrByDay) {
    // With the thresholds {7, 0}, each of the 3 instalments gets two reminders, 6 in all. Ids
    // follow the pattern a-i1-r0.
    PaymentItem a = makeItem(QStringLiteral("a"), 3, QDate(2025, 4, 1), {7, 0});
    PaymentItem b = makeItem(QStringLiteral("b"), 1, QDate(2025, 4, 20), {0});
    b.isArchived = true;
    // The date falls on 10 Apr locally but on 9 Apr in UTC. The range queries below show that days
    // are matched by local date.
    a.reminders[1].scheduledDate = DateTime::local(2025, 4, 10, 0, 30); // 21:30 UTC the day before
    db->insertPaymentItem(a);
    db->insertPaymentItem(b);

    // Reminders::left loads plans without their reminders. Passing false leaves out the archived
    // plan b.
    const QList<PaymentItem> loaded = db->getAllPaymentItems(false, SqliteHelper::Reminders::left);
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_TRUE(loaded[0].reminders.isEmpty());
    EXPECT_EQ(loaded[0].installments, a.installments);
    EXPECT_TRUE(db->getPaymentItem(QStringLiteral("a"), SqliteHelper::Reminders::left)
                    ->reminders.isEmpty());
    EXPECT_EQ(db->remindersOf(QStringLiteral("a")), a.reminders);
    EXPECT_TRUE(db->remindersOf(QStringLiteral("none")).isEmpty());
    // Counts include archived plans: b's single reminder is counted.
    EXPECT_EQ(db->reminderCounts(),
              (QHash<QString, qsizetype>{{QStringLiteral("a"), 6}, {QStringLiteral("b"), 1}}));
    EXPECT_EQ(db->reminderCountOf(QStringLiteral("a")), 6);

    // A date written in the compact form, as an older document may hold it.
    db->database().exec("UPDATE reminders SET scheduledDate = '20250411' WHERE id = '" +
                        a.reminders[2].id.toStdString() + "'");
    const auto idsBetween = [&](QDate first, QDate last) {
        QStringList ids;
        for (const Reminder& reminder : db->remindersBetween(first, last))
            ids.append(reminder.id);
        return ids;
    };
    // a: due 1 Apr, 1 May, 1 Jun; reminders 7 days before and on the day.
    const auto id = [&](int i) { return a.reminders[i].id; };
    // 1 Apr minus 7 days is 25 Mar, so only reminder 0 falls on that day. A single-day range
    // includes its own day.
    EXPECT_EQ(idsBetween(QDate(2025, 3, 25), QDate(2025, 3, 25)), QStringList{id(0)});
    // Reminder 1 (10 Apr local) and reminder 2 (11 Apr, compact form) both fall in the two-day
    // range.
    EXPECT_EQ(idsBetween(QDate(2025, 4, 10), QDate(2025, 4, 11)), (QStringList{id(1), id(2)}));
    // Reminder 1 is 9 Apr only in UTC, so this local day holds nothing.
    EXPECT_EQ(idsBetween(QDate(2025, 4, 9), QDate(2025, 4, 9)), QStringList());
    // Every plan's, archived ones too, in the order they were stored.
    EXPECT_EQ(idsBetween(QDate(2025, 3, 1), QDate(2025, 6, 1)),
              (QStringList{id(0), id(1), id(2), id(3), id(4), id(5), b.reminders[0].id}));
    // The latest reminder is a's on 1 Jun, so a range starting on 2 Jun is empty.
    EXPECT_TRUE(idsBetween(QDate(2025, 6, 2), QDate(2026, 1, 1)).isEmpty());
}

// Plans come back with the one made 60 seconds later first. Instalments come back in due order
// whatever order they were stored in.
TEST_F(Store, insertReadBackAndOrder) {
    PaymentItem older = makeItem(QStringLiteral("older"), 2, QDate(2025, 4, 1));
    // The later clock gives newer a later creation time than older.
    clock.advanceSecs(60);
    PaymentItem newer = makeItem(QStringLiteral("newer"), 3, QDate(2025, 5, 1));
    // Stored out of due order: reading sorts by due date.
    std::swap(newer.installments[0], newer.installments[2]);
    db->insertPaymentItem(older);
    db->insertPaymentItem(newer);
    PaymentItem archived = makeItem(QStringLiteral("archived"), 1, QDate(2025, 6, 1));
    archived.isArchived = true;
    db->insertPaymentItem(archived);

    const QList<PaymentItem> items = db->getAllPaymentItems(false);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].id, QStringLiteral("newer"));
    EXPECT_EQ(items[0].installments[0].installmentNumber, 1);
    EXPECT_EQ(items[0].installments[2].installmentNumber, 3);
    EXPECT_EQ(items[0].reminders.size(), 6);
    // The older plan reads back equal to the record that was inserted.
    EXPECT_EQ(items[1], older);
    // Passing true includes archived plans, giving 3.
    EXPECT_EQ(db->getAllPaymentItems(true).size(), 3);
}

// Instalments and reminders are written straight from the record: the stored row is the
// record's row map, value for value and type for type, with every optional field set or not.
TEST_F(Store, recordsAreStoredAsTheirRowMaps) {
    // Sets every optional instalment field, including non-ASCII text and quotes. The row must
    // match toMap() exactly.
    PaymentItem item = makeItem(QStringLiteral("full"), 2, QDate(2025, 4, 1));
    Installment& full = item.installments[0];
    full.amount = 1234.5;
    full.isPaid = true;
    full.paidDate = DateTime::parse(u"2025-04-02T10:11:12.345678Z");
    full.isCancelled = true;
    full.cancelledDate = DateTime::local(2025, 4, 3, 9);
    full.customAlertDate = DateTime::local(2025, 3, 30, 8, 15);
    full.isVoiceAlertEnabled = true;
    full.alertEmail = QStringLiteral("ş@örnek.com");
    full.isEmailAlertEnabled = true;
    full.notes = QStringLiteral("Not \"tırnaklı\"");
    item.installments[1].amount = 100; // whole, still stored as a real
    item.reminders[0].isTriggered = true;
    item.reminders[1].isCancelled = true;
    // The same checks run after the insert and after the update, so both write paths store the
    // full row map.
    for (int pass = 0; pass < 2; ++pass) { // inserted, then updated
        SCOPED_TRACE(pass);
        if (pass == 0)
            db->insertPaymentItem(item);
        else
            db->updatePaymentItem(item);
        const auto stored = [&](const char* table, const QString& id) {
            sqlite::Statement& s =
                db->database().prepare(std::string("SELECT * FROM ") + table + " WHERE id = ?");
            s.bind(1, id);
            EXPECT_TRUE(s.step());
            RowMap row = s.row();
            s.reset();
            return row;
        };
        for (const Installment& installment : std::as_const(item.installments))
            EXPECT_EQ(stored("installments", installment.id), installment.toMap());
        for (const Reminder& reminder : std::as_const(item.reminders))
            EXPECT_EQ(stored("reminders", reminder.id), reminder.toMap());
        // Both instalments keep SQLite's real and integer storage types, including the whole
        // amount of 100.
        EXPECT_EQ(count(db.helper(), "SELECT count(*) FROM installments WHERE typeof(amount) "
                                     "= 'real' AND typeof(installmentNumber) = 'integer'"),
                  2);
    }
}

// Four instalments with threshold {0} give one reminder each. The journal is emptied so that only
// the update's entries remain.
TEST_F(Store, updateJournalsDroppedInstalmentsAndReminders) {
    PaymentItem item = makeItem(QStringLiteral("p"), 4, QDate(2025, 4, 1), {0});
    db->insertPaymentItem(item);
    db->database().exec("DELETE FROM sync_queue");

    item.installments.resize(2);
    item.reminders.resize(2);
    db->updatePaymentItem(item);

    // The kept instalments and reminders are journaled as INSERT. The dropped ones are journaled
    // as DELETE. Deleted reminders carry the plan id p as parent, while inserted reminders carry
    // their instalment id.
    const std::vector<JournalRow> expected = {
        {"UPDATE", "payment_items", "p", ""},       {"INSERT", "installments", "p-i1", "p"},
        {"INSERT", "installments", "p-i2", "p"},    {"INSERT", "reminders", "p-i1-r0", "p-i1"},
        {"INSERT", "reminders", "p-i2-r0", "p-i2"}, {"DELETE", "installments", "p-i3", "p"},
        {"DELETE", "installments", "p-i4", "p"},    {"DELETE", "reminders", "p-i3-r0", "p"},
        {"DELETE", "reminders", "p-i4-r0", "p"},
    };
    EXPECT_EQ(journal(db.helper()), expected);
    EXPECT_EQ(db->getAllPaymentItems(false)[0].installments.size(), 2);
}

// Marking p-i1 paid stamps the frozen UTC time and cancels that instalment's two reminders
// (indices 0 and 1). Reminder 2 belongs to p-i2 and is left alone.
TEST_F(Store, paidStateCarriesToReminders) {
    db->insertPaymentItem(makeItem(QStringLiteral("p"), 2, QDate(2025, 4, 1)));
    db->updateInstallmentPaidStatus(QStringLiteral("p-i1"), true);
    PaymentItem item = db->getAllPaymentItems(false)[0];
    EXPECT_TRUE(item.installments[0].isPaid);
    EXPECT_EQ(item.installments[0].paidDate, Clock::nowUtc());
    EXPECT_TRUE(item.installments[0].paidDate->isUtc());
    EXPECT_TRUE(item.reminders[0].isCancelled && item.reminders[1].isCancelled);
    EXPECT_FALSE(item.reminders[2].isCancelled);

    // The clock moves forward so that the plan's updatedAt can be shown to follow the unpaid
    // change.
    clock.advanceSecs(5);
    db->updateInstallmentPaidStatus(QStringLiteral("p-i1"), false);
    item = db->getAllPaymentItems(false)[0];
    EXPECT_FALSE(item.installments[0].paidDate.has_value());
    EXPECT_FALSE(item.reminders[0].isCancelled);
    EXPECT_EQ(item.updatedAt, Clock::nowUtc());

    // An unknown instalment changes and journals nothing.
    const size_t before = journal(db.helper()).size();
    db->updateInstallmentPaidStatus(QStringLiteral("missing"), true);
    db->cancelInstallment(QStringLiteral("missing"));
    db->resumeInstallment(QStringLiteral("missing"));
    EXPECT_EQ(journal(db.helper()).size(), before);
}

// Six instalments with p-i4 paid. Stopping from number 3 cancels 3, 5 and 6 but skips the paid 4.
TEST_F(Store, stopAndResumeCases) {
    db->insertPaymentItem(makeItem(QStringLiteral("p"), 6, QDate(2025, 4, 1)));
    db->updateInstallmentPaidStatus(QStringLiteral("p-i4"), true);
    db->stopInstallmentsFromNumber(QStringLiteral("p"), 3);

    auto cancelledNumbers = [&] {
        QList<int> numbers;
        const QList<PaymentItem> items = db->getAllPaymentItems(false);
        for (const Installment& i : items[0].installments)
            if (i.isCancelled)
                numbers.append(i.installmentNumber);
        return numbers;
    };
    PaymentItem item = db->getAllPaymentItems(false)[0];
    EXPECT_TRUE(item.isStopped);
    EXPECT_TRUE(item.stoppedDate.has_value());
    EXPECT_EQ(cancelledNumbers(), (QList<int>{3, 5, 6}));

    // Resuming one instalment un-stops the plan but keeps the stop date.
    db->resumeInstallment(QStringLiteral("p-i5"));
    item = db->getAllPaymentItems(false)[0];
    EXPECT_FALSE(item.isStopped);
    EXPECT_TRUE(item.stoppedDate.has_value());
    EXPECT_EQ(cancelledNumbers(), (QList<int>{3, 6}));

    // Stopping again, then resuming the whole plan, clears every cancellation and the stop date.
    // Only p-i4's reminders stay cancelled, because it is still paid.
    db->stopInstallmentsFromNumber(QStringLiteral("p"), 3);
    db->resumePaymentItem(QStringLiteral("p"));
    item = db->getAllPaymentItems(false)[0];
    EXPECT_FALSE(item.isStopped);
    EXPECT_FALSE(item.stoppedDate.has_value());
    EXPECT_TRUE(cancelledNumbers().isEmpty());
    for (const Reminder& r : item.reminders)
        EXPECT_EQ(r.isCancelled, r.installmentId == QStringLiteral("p-i4"));
}

// Calls made with the trailing true flag write no journal rows. The same kind of delete without
// the flag journals exactly one.
TEST_F(Store, remoteWritesAreNotJournaled) {
    PaymentItem item = makeItem(QStringLiteral("p"), 2, QDate(2025, 4, 1));
    db->insertPaymentItem(item, true);
    db->updatePaymentItem(item, true);
    db->insertCategory(Category::defaultCategories()[0], true);
    db->deletePaymentItem(QStringLiteral("p"), true);
    EXPECT_TRUE(journal(db.helper()).empty());
    db->deleteCategory(QStringLiteral("cat_ai"));
    EXPECT_EQ(journal(db.helper()).size(), 1u);
}

// Three toggles made at the same frozen instant each leave their own UPDATE row. None is merged as
// a duplicate.
TEST_F(Store, repeatedChangesUnderAFrozenClockAllJournal) {
    db->insertPaymentItem(makeItem(QStringLiteral("p"), 1, QDate(2025, 4, 1)));
    for (int i = 0; i < 3; ++i)
        db->updateInstallmentPaidStatus(QStringLiteral("p-i1"), i % 2 == 0);
    EXPECT_EQ(count(db.helper(), "SELECT count(*) FROM sync_queue WHERE recordId = 'p-i1' AND "
                                 "action = 'UPDATE'"),
              3);
}

// The trigger aborts the second instalment row after the plan row and the first instalment of q
// have been written.
TEST_F(Store, failedStatementLeavesNoPartialChange) {
    db->insertPaymentItem(makeItem(QStringLiteral("p"), 2, QDate(2025, 4, 1)));
    const size_t journalBefore = journal(db.helper()).size();
    // The instalment table refuses a second row for instalment 2 half-way through the insert.
    db->database().exec("CREATE TRIGGER refuse BEFORE INSERT ON installments "
                        "WHEN NEW.installmentNumber = 2 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    PaymentItem other = makeItem(QStringLiteral("q"), 2, QDate(2025, 4, 1));
    // Passing true counts archived plans too, and there is still only one. No instalment of q and
    // no journal row survives, so the whole insert was undone.
    EXPECT_THROW(db->insertPaymentItem(other), DatabaseError);
    EXPECT_EQ(db->getAllPaymentItems(true).size(), 1);
    EXPECT_EQ(count(db.helper(), "SELECT count(*) FROM installments WHERE paymentItemId = 'q'"), 0);
    EXPECT_EQ(journal(db.helper()).size(), journalBefore);

    PaymentItem changed = db->getAllPaymentItems(false)[0];
    changed.title = QStringLiteral("değişti");
    // The update of p rewrites instalment 2, so it hits the trigger and throws. The old title and
    // both instalments remain.
    EXPECT_THROW(db->updatePaymentItem(changed), DatabaseError);
    const PaymentItem stored = db->getAllPaymentItems(false)[0];
    EXPECT_EQ(stored.title, QStringLiteral("Plan p"));
    EXPECT_EQ(stored.installments.size(), 2);
}

// A custom category is added and a default one deleted first. This shows that clearing restores
// exactly the four defaults rather than keeping what is there.
TEST_F(Store, clearAllDataLeavesTheDefaults) {
    db->insertPaymentItem(makeItem(QStringLiteral("p"), 2, QDate(2025, 4, 1)));
    Category extra = Category::defaultCategories()[0];
    extra.id = QStringLiteral("mine");
    db->insertCategory(extra);
    db->deleteCategory(QStringLiteral("cat_arac"));
    // Deleting a category does not delete the plans that use it.
    EXPECT_EQ(db->getAllPaymentItems(true).size(), 1); // items of a deleted category stay
    db->clearAllData();
    EXPECT_TRUE(db->getAllPaymentItems(true).isEmpty());
    EXPECT_EQ(db->getCategories().size(), 4);
    EXPECT_EQ(count(db.helper(), "SELECT count(*) FROM sync_queue"), 0);
    EXPECT_EQ(count(db.helper(), "SELECT count(*) FROM reminders"), 0);
}

TEST_F(Store, unreadableRowFailsTheLoad) {
    db->insertPaymentItem(makeItem(QStringLiteral("p"), 1, QDate(2025, 4, 1)));
    // A non-integer count must make the whole load throw FormatError, and the message must name
    // the column.
    db->database().exec("UPDATE payment_items SET installmentCount = 2.5");
    try {
        db->getAllPaymentItems(false);
        // Reached only if the load did not throw.
        FAIL() << "loaded";
    } catch (const FormatError& error) {
        EXPECT_NE(std::string(error.what()).find("installmentCount"), std::string::npos);
    }
}

// Builds an old file by hand, then lets the helper open (and upgrade) it.
class Migration : public ::testing::Test {
protected:
    // The raw connection is a local, so it closes before the test opens the same file with
    // SqliteHelper.
    void build(const char* sql) {
        sqlite::Database raw(path());
        raw.exec(sql);
    }
    QString path() const { return m_dir.filePath(QStringLiteral("kavrel.db")); }
    ScopedClock clock{DateTime::local(2025, 3, 15, 10)};
    QTemporaryDir m_dir;
};

// A version-1 file: no updatedAt on instalments, reminders or categories; no stop or cancel
// columns; and a sync_queue with only a payload column. The orphan instalment points at plan gone,
// which does not exist.
constexpr const char* kVersionOne = R"(
CREATE TABLE categories (id TEXT PRIMARY KEY, name TEXT NOT NULL, iconKey TEXT NOT NULL,
  colorHex TEXT NOT NULL, isDefault INTEGER NOT NULL DEFAULT 0, subcategories TEXT,
  isArchived INTEGER NOT NULL DEFAULT 0);
CREATE TABLE payment_items (id TEXT PRIMARY KEY, title TEXT NOT NULL, categoryId TEXT NOT NULL,
  subCategory TEXT, totalAmount REAL, currency TEXT NOT NULL DEFAULT 'TRY', period TEXT NOT NULL,
  installmentCount INTEGER NOT NULL DEFAULT 1, installmentMonths TEXT,
  dueDayOfMonth INTEGER NOT NULL DEFAULT 1, isAutoRenew INTEGER NOT NULL DEFAULT 0,
  startDate TEXT, endDate TEXT, notes TEXT, colorHex TEXT, iconKey TEXT,
  reminderThresholds TEXT NOT NULL DEFAULT '30,7,1,0', isArchived INTEGER NOT NULL DEFAULT 0,
  createdAt TEXT NOT NULL, updatedAt TEXT NOT NULL);
CREATE TABLE installments (id TEXT PRIMARY KEY, paymentItemId TEXT NOT NULL,
  installmentNumber INTEGER NOT NULL, totalInstallments INTEGER NOT NULL, amount REAL NOT NULL,
  dueDate TEXT NOT NULL, isPaid INTEGER NOT NULL DEFAULT 0, paidDate TEXT, notes TEXT);
CREATE TABLE reminders (id TEXT PRIMARY KEY, installmentId TEXT NOT NULL,
  paymentItemId TEXT NOT NULL, daysBefore INTEGER NOT NULL, scheduledDate TEXT NOT NULL,
  isTriggered INTEGER NOT NULL DEFAULT 0, isCancelled INTEGER NOT NULL DEFAULT 0);
CREATE TABLE sync_queue (id INTEGER PRIMARY KEY, payload TEXT);
INSERT INTO categories VALUES ('cat_arac', 'Araç', 'directions_car', '1E88E5', 1, 'Kasko', 0);
INSERT INTO payment_items (id, title, categoryId, period, createdAt, updatedAt)
  VALUES ('p', 'Kasko', 'cat_arac', 'yearly', '2024-01-01T00:00:00.000Z', '2024-02-02T00:00:00.000Z');
INSERT INTO installments (id, paymentItemId, installmentNumber, totalInstallments, amount, dueDate)
  VALUES ('i1', 'p', 1, 1, 500, '2025-01-01T00:00:00.000'),
         ('orphan', 'gone', 1, 1, 5, '2025-01-01T00:00:00.000');
INSERT INTO reminders (id, installmentId, paymentItemId, daysBefore, scheduledDate)
  VALUES ('r1', 'i1', 'p', 0, '2025-01-01T09:30:00.000');
PRAGMA user_version = 1;
)";

// After the upgrade the file is at version 4, with the column counts of the current schema and a
// sync_queue rebuilt with the journal columns.
TEST_F(Migration, fromVersionOne) {
    build(kVersionOne);
    SqliteHelper helper(path());
    EXPECT_EQ(helper.database().userVersion(), 4);
    EXPECT_EQ(columns(helper, "installments").size(), 16);
    EXPECT_EQ(columns(helper, "payment_items").size(), 22);
    EXPECT_EQ(columns(helper, "reminders").size(), 8);
    EXPECT_EQ(columns(helper, "categories").size(), 8);
    EXPECT_EQ(columns(helper, "sync_queue"),
              (QStringList{"id", "action", "tableName", "recordId", "parentId", "createdAt"}));

    const QList<PaymentItem> items = helper.getAllPaymentItems(false);
    ASSERT_EQ(items.size(), 1);
    // Instalments and reminders of plan p take the plan's updatedAt of 2024-02-02 as their own.
    EXPECT_EQ(items[0].installments[0].updatedAt.toIso(),
              QStringLiteral("2024-02-02T00:00:00.000Z"));
    EXPECT_EQ(items[0].reminders[0].updatedAt.toIso(), QStringLiteral("2024-02-02T00:00:00.000Z"));
    sqlite::Statement& orphan =
        helper.database().prepare("SELECT updatedAt FROM installments WHERE id = 'orphan'");
    ASSERT_TRUE(orphan.step());
    // The orphan has no plan to copy from, so it gets the frozen clock's local time, written
    // without a Z.
    EXPECT_EQ(orphan.text(0), QStringLiteral("2025-03-15T10:00:00.000"));
    orphan.reset();

    // The category's updatedAt came as '' and reads as now until it is written again.
    EXPECT_EQ(helper.getCategories()[0].updatedAt, Clock::nowUtc());
    // The upgraded file takes every operation.
    helper.updateInstallmentPaidStatus(QStringLiteral("i1"), true);
    helper.stopInstallmentsFromNumber(QStringLiteral("p"), 1);
    EXPECT_TRUE(helper.getAllPaymentItems(false)[0].isStopped);
}

// Adds by hand the columns that versions 2 and 3 brought, so the open runs only the step to
// version 4.
TEST_F(Migration, fromVersionThreeAddsTheAlertColumns) {
    build(kVersionOne);
    {
        sqlite::Database raw(path());
        raw.exec("ALTER TABLE installments ADD COLUMN updatedAt TEXT NOT NULL DEFAULT ''");
        raw.exec("ALTER TABLE reminders ADD COLUMN updatedAt TEXT NOT NULL DEFAULT ''");
        raw.exec("ALTER TABLE categories ADD COLUMN updatedAt TEXT NOT NULL DEFAULT ''");
        raw.exec("ALTER TABLE payment_items ADD COLUMN isStopped INTEGER NOT NULL DEFAULT 0");
        raw.exec("ALTER TABLE payment_items ADD COLUMN stoppedDate TEXT");
        raw.exec("ALTER TABLE installments ADD COLUMN isCancelled INTEGER NOT NULL DEFAULT 0");
        raw.exec("ALTER TABLE installments ADD COLUMN cancelledDate TEXT");
        raw.exec("PRAGMA user_version = 3");
    }
    // Reads the column list through a separate raw connection before the helper opens the file.
    const QStringList before = [&] {
        sqlite::Database raw(path());
        sqlite::Statement s(raw.handle(), "SELECT name FROM pragma_table_info('installments')");
        QStringList names;
        while (s.step())
            names.append(s.text(0));
        return names;
    }();
    SqliteHelper helper(path());
    QStringList added = columns(helper, "installments");
    for (const QString& name : before)
        added.removeOne(name);
    // The step to version 4 adds exactly these four instalment columns, in this order.
    EXPECT_EQ(added, (QStringList{"customAlertDate", "isVoiceAlertEnabled", "alertEmail",
                                  "isEmailAlertEnabled"}));
    EXPECT_EQ(helper.database().userVersion(), 4);
}

// The first helper writes a current file and then drops the day index. Reopening must create the
// index again and keep the data readable by day.
TEST_F(Migration, aCurrentFileWithoutTheDayIndexGetsIt) {
    {
        SqliteHelper helper(path());
        helper.insertPaymentItem(makeItem(QStringLiteral("p"), 2, QDate(2025, 4, 1)));
        helper.database().exec("DROP INDEX idx_reminders_scheduledDate");
    }
    SqliteHelper helper(path());
    EXPECT_EQ(count(helper, "SELECT count(*) FROM sqlite_master WHERE name = "
                            "'idx_reminders_scheduledDate'"),
              1);
    // Two reminders of p fall between 25 Mar and 1 Apr.
    EXPECT_EQ(helper.remindersBetween(QDate(2025, 3, 25), QDate(2025, 4, 1)).size(), 2);
}

// Opening a file marked version 7 keeps its extra column and adds no default categories, and the
// version then reads as 4.
TEST_F(Migration, higherVersionIsUsedUnchanged) {
    build("CREATE TABLE categories (id TEXT PRIMARY KEY, name TEXT NOT NULL, iconKey TEXT NOT "
          "NULL, colorHex TEXT NOT NULL, isDefault INTEGER NOT NULL DEFAULT 0, subcategories "
          "TEXT, isArchived INTEGER NOT NULL DEFAULT 0, updatedAt TEXT NOT NULL, extra TEXT);"
          "PRAGMA user_version = 7;");
    SqliteHelper helper(path());
    EXPECT_EQ(helper.database().userVersion(), 4);
    EXPECT_TRUE(columns(helper, "categories").contains(QStringLiteral("extra")));
    EXPECT_TRUE(helper.getCategories().isEmpty());
}

// Constructing the helper does not throw, but every later operation throws DatabaseError.
TEST_F(Migration, failedUpgradeChangesNothingAndEveryOperationFails) {
    // Version 1 without an installments table: the unguarded ALTER fails.
    build("CREATE TABLE reminders (id TEXT); PRAGMA user_version = 1;");
    SqliteHelper helper(path());
    EXPECT_THROW(helper.getCategories(), DatabaseError);
    EXPECT_THROW(helper.clearAllData(), DatabaseError);
    // A fresh raw connection shows the file still at version 1, so the failed upgrade was not
    // written.
    sqlite::Database raw(path());
    EXPECT_EQ(raw.userVersion(), 1);
}

} // namespace
