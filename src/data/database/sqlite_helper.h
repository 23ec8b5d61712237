#pragma once

#include "data/models/category.h"
#include "data/models/payment_item.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace sqlite {
class Database;
class Transaction;
} // namespace sqlite

// The record store: the database file, its schema and the record operations. Every write is
// one transaction; user writes also append to the change journal (sync_queue), writes that
// apply remote or restored data (isFromRemote) do not. Failures throw DatabaseError or
// FormatError and leave nothing of the failed operation behind.
class SqliteHelper {
public:
    static constexpr int kSchemaVersion = 4;
    // Whether a read of items fills their reminder lists: the loaded plans leave them out
    // (they are most of the rows) and read them by plan or by day when needed.
    enum class Reminders : bool { left, read };

    explicit SqliteHelper(QString path); // opened on first use
    ~SqliteHelper();

    QString path() const { return m_path; }
    // SQLite's data_version of this connection: it moves when another connection commits,
    // never for this one's own writes. It also moves when the connection had to be opened again.
    qint64 dataVersion();
    // Opens the connection again when its files were deleted or replaced under it (see
    // sqlite::Database::filesReplaced); true when it did. Every write transaction asks first.
    bool reopenIfReplaced();
    // Opens the file on first use (creating or upgrading it) and returns the connection.
    sqlite::Database& database();

    void insertPaymentItem(const PaymentItem& item, bool isFromRemote = false);
    void updatePaymentItem(const PaymentItem& item, bool isFromRemote = false);
    void deletePaymentItem(const QString& id, bool isFromRemote = false);
    void insertCategory(const Category& category, bool isFromRemote = false);
    void updateCategory(const Category& category, bool isFromRemote = false);
    void deleteCategory(const QString& id);

    QList<PaymentItem> getAllPaymentItems(bool includeArchived, Reminders = Reminders::read);
    // One item with its instalments and reminders, in the order getAllPaymentItems gives them.
    std::optional<PaymentItem> getPaymentItem(const QString& id, Reminders = Reminders::read);
    // The plan's reminders, in the order its item gives them.
    QList<Reminder> remindersOf(const QString& itemId);
    // The reminders scheduled on the local days first..last, every plan's, archived ones too,
    // each plan's in the order its item gives them.
    QList<Reminder> remindersBetween(QDate first, QDate last);
    // How many reminders each plan holds (plans without any are left out).
    QHash<QString, qsizetype> reminderCounts();
    qsizetype reminderCountOf(const QString& itemId);
    // Ids of every item, archived ones too, in the order getAllPaymentItems gives them.
    QStringList paymentItemIds();
    // Instalments and reminders stored, archived plans' too.
    qsizetype recordCount();
    // The same items in the same order, each with its lists, handed over one at a time from
    // one read snapshot: what writes a whole data set out never holds all of it.
    void forEachPaymentItem(bool includeArchived,
                            const std::function<void(const PaymentItem&)>& visit);
    // The newest entry of the change journal (0 when it is empty); it moves on with every
    // local write and falls back when the journal is cleared.
    qint64 journalMark();
    QList<Category> getCategories();

    void updateInstallmentPaidStatus(const QString& installmentId, bool isPaid);
    void cancelInstallment(const QString& installmentId);
    void resumeInstallment(const QString& installmentId);
    void stopInstallmentsFromNumber(const QString& itemId, int number);
    void resumePaymentItem(const QString& itemId);
    void updateInstallmentCustomAlert(const QString& installmentId, const DateTime& customAlertDate,
                                      const std::optional<QString>& alertEmail,
                                      bool isVoiceAlertEnabled, bool isEmailAlertEnabled);
    void clearAllData();

    // Appends one journal row inside the caller's transaction.
    void enqueue(sqlite::Transaction& transaction, const QString& action, const QString& tableName,
                 const QString& recordId, const std::optional<QString>& parentId = std::nullopt);

    // Runs `work` inside one transaction of the store (restore and merge replace many rows at
    // once and must not leave half of them). Record operations called from `work` join it.
    void runInTransaction(const std::function<void()>& work);
    // The same for work that clears the records and writes them all again (restore): the
    // record indexes are dropped before and built again after, in the same transaction.
    void runBulkLoad(const std::function<void()>& work);

private:
    class Scope;
    void open();
    sqlite::Database& databaseForWrite();
    void touchItemAndJournal(sqlite::Transaction& tx, const QString& installmentId,
                             const QString& now);

    QString m_path;
    std::unique_ptr<sqlite::Database> m_db;
    std::optional<QString> m_openError;
    sqlite::Transaction* m_outerTransaction = nullptr;
    qint64 m_generation = 0;
};
