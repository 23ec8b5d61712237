/*
 * Each public method opens a Scope, which joins the transaction runInTransaction holds or opens
 * one of its own, and takes a single UTC stamp from nowStamp for every row it changes. It commits
 * through the scope, so a joined call leaves the commit to the outer work. The helpers in the
 * anonymous namespace write through the Database alone and never journal. The public methods
 * journal through enqueue: one instalments entry per changed instalment, with its plan id as
 * parent, then one payment_items entry for the plan. isFromRemote is never consulted here.
 */
#include "data/database/sqlite_helper.h"

#include "data/database/sqlite.h"
#include "data/database/sqlite_helper_scope.h"

// Writes to single instalments and to a plan's run of them: paid, cancelled, stopped,
// resumed, custom alerts. Each stamps its plan and tells the sync journal.

using sqlite::Database;
using sqlite::Statement;
using sqlite::Transaction;
using namespace sqlite_helper;

namespace {

// Returns nullopt when no instalment has this id. The statement is reset before returning, so it
// is not left mid-step for the next prepare of the same SQL.
std::optional<QString> itemIdOfInstallment(Database& db, const QString& installmentId) {
    Statement& statement = db.prepare("SELECT paymentItemId FROM installments WHERE id = ?");
    statement.bind(1, installmentId);
    std::optional<QString> itemId;
    if (statement.step())
        itemId = statement.text(0);
    statement.reset();
    return itemId;
}

// Sets the flag on every reminder of the instalment, whatever each one's own state.
void setRemindersCancelled(Database& db, const QString& installmentId, bool cancelled,
                           const QString& now) {
    db.prepare("UPDATE reminders SET isCancelled = ?, updatedAt = ? WHERE installmentId = ?")
        .bindAll(qint64(cancelled ? 1 : 0), now, installmentId)
        .run();
}

// The instalment and its reminders, cancelled or back in force.
void setInstallmentCancelled(Database& db, const QString& installmentId, bool cancelled,
                             const QString& now) {
    // cancelledDate holds the stamp only while cancelled, and resuming sets it back to NULL. No
    // journal entry or plan stamp is written here, so callers must add both.
    Statement& update = db.prepare("UPDATE installments SET isCancelled = ?, cancelledDate = ?, "
                                   "updatedAt = ? WHERE id = ?");
    update.bind(1, qint64(cancelled ? 1 : 0));
    if (cancelled)
        update.bind(2, now);
    else
        update.bindNull(2);
    update.bind(3, now).bind(4, installmentId).run();
    setRemindersCancelled(db, installmentId, cancelled, now);
}

} // namespace

// When the instalment id is unknown, nothing is stamped or journalled. The caller's earlier UPDATE
// matched no row either, so the transaction commits with no change.
void SqliteHelper::touchItemAndJournal(Transaction& tx, const QString& installmentId,
                                       const QString& now) {
    Database& db = tx.database();
    const auto itemId = itemIdOfInstallment(db, installmentId);
    if (!itemId)
        return;
    db.prepare("UPDATE payment_items SET updatedAt = ? WHERE id = ?").bindAll(now, *itemId).run();
    enqueue(tx, kUpdate, kInstallments, installmentId, *itemId);
    enqueue(tx, kUpdate, kItems, *itemId);
}

// Paying cancels the instalment's reminders, and unpaying puts them back in force. This follows
// isPaid alone, whatever the instalment's isCancelled.
void SqliteHelper::updateInstallmentPaidStatus(const QString& installmentId, bool isPaid) {
    Scope scope(*this);
    const QString now = nowStamp();
    Statement& update =
        scope.db.prepare("UPDATE installments SET isPaid = ?, paidDate = ?, updatedAt = ? "
                         "WHERE id = ?");
    update.bind(1, qint64(isPaid ? 1 : 0));
    if (isPaid)
        update.bind(2, now);
    else
        update.bindNull(2);
    update.bind(3, now).bind(4, installmentId).run();
    setRemindersCancelled(scope.db, installmentId, isPaid, now);
    touchItemAndJournal(scope.transaction(), installmentId, now);
    scope.commit();
}

void SqliteHelper::cancelInstallment(const QString& installmentId) {
    Scope scope(*this);
    const QString now = nowStamp();
    setInstallmentCancelled(scope.db, installmentId, true, now);
    touchItemAndJournal(scope.transaction(), installmentId, now);
    scope.commit();
}

// Resuming one instalment also sets its plan running again (isStopped 0). stoppedDate is not
// cleared here, unlike resumePaymentItem.
void SqliteHelper::resumeInstallment(const QString& installmentId) {
    Scope scope(*this);
    Database& db = scope.db;
    const QString now = nowStamp();
    db.prepare("UPDATE installments SET isCancelled = 0, cancelledDate = NULL, updatedAt = ? "
               "WHERE id = ?")
        .bindAll(now, installmentId)
        .run();
    Statement& lookup = db.prepare("SELECT paymentItemId, isPaid FROM installments WHERE id = ?");
    lookup.bind(1, installmentId);
    if (lookup.step()) {
        const QString itemId = lookup.text(0);
        const bool isPaid = lookup.integer(1) == 1;
        // The lookup is reset before the writes below run, so it does not stay open across them.
        lookup.reset();
        // A paid instalment keeps its reminders cancelled, since paying cancelled them.
        if (!isPaid)
            setRemindersCancelled(db, installmentId, false, now);
        db.prepare("UPDATE payment_items SET isStopped = 0, updatedAt = ? WHERE id = ?")
            .bindAll(now, itemId)
            .run();
        enqueue(scope.transaction(), kUpdate, kInstallments, installmentId, itemId);
        enqueue(scope.transaction(), kUpdate, kItems, itemId);
    } else {
        // An unknown id matched nothing in the UPDATE above, and nothing is journalled.
        lookup.reset();
    }
    scope.commit();
}

// Example: number 4 on a plan of 6 where instalment 5 is paid cancels 4 and 6 and their reminders.
// It journals two instalment entries and one plan entry. Paid and lower-numbered instalments are
// untouched.
void SqliteHelper::stopInstallmentsFromNumber(const QString& itemId, int number) {
    Scope scope(*this);
    Database& db = scope.db;
    const QString now = nowStamp();
    db.prepare("UPDATE payment_items SET isStopped = 1, stoppedDate = ?, updatedAt = ? "
               "WHERE id = ?")
        .bindAll(now, now, itemId)
        .run();
    Statement& select = db.prepare("SELECT id FROM installments WHERE paymentItemId = ? AND "
                                   "installmentNumber >= ? AND isPaid = 0");
    select.bindAll(itemId, qint64(number));
    // The ids are all collected before any update runs, so the SELECT is not stepped while its
    // rows are rewritten.
    QStringList ids;
    while (select.step())
        ids.append(select.text(0));
    for (const QString& id : ids) {
        setInstallmentCancelled(db, id, true, now);
        enqueue(scope.transaction(), kUpdate, kInstallments, id, itemId);
    }
    // The plan is journalled even when no instalment matched, because its isStopped changed.
    enqueue(scope.transaction(), kUpdate, kItems, itemId);
    scope.commit();
}

void SqliteHelper::resumePaymentItem(const QString& itemId) {
    Scope scope(*this);
    Database& db = scope.db;
    const QString now = nowStamp();
    db.prepare("UPDATE payment_items SET isStopped = 0, stoppedDate = NULL, updatedAt = ? "
               "WHERE id = ?")
        .bindAll(now, itemId)
        .run();
    // Every cancelled unpaid instalment comes back, including ones cancelled one by one before the
    // plan was stopped.
    const QStringList ids = selectIds(db,
                                      "SELECT id FROM installments WHERE paymentItemId = ? AND "
                                      "isCancelled = 1 AND isPaid = 0",
                                      itemId);
    for (const QString& id : ids) {
        setInstallmentCancelled(db, id, false, now);
        enqueue(scope.transaction(), kUpdate, kInstallments, id, itemId);
    }
    enqueue(scope.transaction(), kUpdate, kItems, itemId);
    scope.commit();
}

void SqliteHelper::updateInstallmentCustomAlert(const QString& installmentId,
                                                const DateTime& customAlertDate,
                                                const std::optional<QString>& alertEmail,
                                                bool isVoiceAlertEnabled,
                                                bool isEmailAlertEnabled) {
    Scope scope(*this);
    const QString now = nowStamp();
    Statement& update =
        scope.db.prepare("UPDATE installments SET customAlertDate = ?, isVoiceAlertEnabled = ?, "
                         "isEmailAlertEnabled = ?, alertEmail = ?, updatedAt = ? WHERE id = ?");
    // The alert date is stored as local-time ISO text, while updatedAt stays UTC. Reminders are
    // not touched.
    update.bind(1, customAlertDate.toLocal().toIso())
        .bind(2, qint64(isVoiceAlertEnabled ? 1 : 0))
        .bind(3, qint64(isEmailAlertEnabled ? 1 : 0));
    if (alertEmail)
        update.bind(4, *alertEmail);
    else
        update.bindNull(4);
    update.bind(5, now).bind(6, installmentId).run();
    touchItemAndJournal(scope.transaction(), installmentId, now);
    scope.commit();
}
