#pragma once

#include "core/utils/currency_formatter.h"
#include "data/models/category.h"
#include "data/models/payment_item.h"
#include "data/models/record_limits.h"
#include "data/repositories/payment_order.h"
#include "data/repositories/payment_totals.h"
#include "data/repositories/schedule_generation.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class BackgroundLoad;
struct LoadedData;
class SqliteHelper;
class ReminderScheduler;
class SyncHooks;
class DeletionRecorder;

// The in-memory model of the user's plans that every screen reads and changes: plans and their
// instalments; their reminders stay in the store (SqliteHelper::remindersOf/remindersBetween)
// and the loaded items' lists of them are empty. Each change
// writes through the record store, reloads, notifies observers (changed()), keeps reminder
// notifications in step and tells the sync. Store failures throw (DatabaseError,
// FormatError) at the step that failed; later steps do not run.
class PaymentRepository : public QObject {
    Q_OBJECT

public:
    // Delay of the background upkeep (renewal, rescheduling) after initialize.
    static constexpr int kBackgroundDelayMs = 2000;

    // The hooks must outlive the repository (null objects in repository_hooks.h).
    PaymentRepository(SqliteHelper& database, ReminderScheduler& reminders, SyncHooks& sync,
                      DeletionRecorder& deletions, QObject* parent = nullptr);
    ~PaymentRepository() override;

    // State.
    const QList<PaymentItem>& items() const { return m_items; }
    const QList<Category>& categories() const { return m_categories; }
    const std::optional<QString>& selectedCategory() const { return m_selectedCategory; }
    const QString& searchQuery() const { return m_searchQuery; }
    SortOrder sortOrder() const { return m_sortOrder; }
    bool isLoading() const { return m_isLoading; }
    // Message of the last failed initialize; empty after a successful one.
    const QString& loadError() const { return m_loadError; }

    // The items that pass the category filter and the search, in the sort order.
    QList<PaymentItem> filteredItems() const;
    // The same as of `today`, with each item's sort key beside it when `keys` is given.
    QList<PaymentItem> filteredItems(QDate today, std::vector<PaymentOrder::SortKey>* keys) const;
    // Whether the item passes the category filter and the search.
    bool isListed(const PaymentItem& item) const;
    // Loaded item with that id, or with an instalment of that id.
    std::optional<PaymentItem> findItem(const QString& itemId) const;
    std::optional<PaymentItem> findItemByInstallment(const QString& installmentId) const;
    // The archived items, read from the store (they are never loaded), newest first.
    QList<PaymentItem> archivedPaymentItems() const;

    // Loading. initialize loads categories and items, then schedules the background upkeep
    // and starts a sync; on failure isLoading returns to false, loadError holds the message
    // and the error is rethrown.
    void initialize();
    // The same with the reading on a thread of its own: returns at once, the window keeps
    // painting (its loading page) and the data arrive through the event loop. Observers see
    // what initialize shows them, in the same order; a failure ends in loadError.
    void initializeInBackground();
    void fetchPaymentItems();
    void reloadAfterSync();
    // Another process changed the store: reload, then bring the reminders of the plans that
    // changed, appeared or went away in step. No renewal, no start-up summary, no sync.
    void reloadAfterExternalChange();

    // Changes.
    void addPaymentItem(const PaymentItem& item);
    void updatePaymentItem(const PaymentItem& edited);
    void deletePaymentItem(const QString& itemId);
    void addCategory(const Category& category);
    void updateCategory(const Category& category);
    void deleteCategory(const QString& categoryId);
    void setSelectedCategory(const std::optional<QString>& categoryId);
    void setSortOrder(SortOrder order);
    void setSearchQuery(const QString& query);
    void toggleInstallmentPaid(const QString& installmentId, bool isPaid);
    void cancelInstallment(const QString& installmentId);
    void resumeInstallment(const QString& installmentId);
    void stopInstallmentsFromNumber(const QString& itemId, int number);
    void resumePaymentItem(const QString& itemId);
    void updateInstallmentCustomAlert(const QString& installmentId, const DateTime& customAlertDate,
                                      const std::optional<QString>& alertEmail,
                                      bool isVoiceAlertEnabled, bool isEmailAlertEnabled);
    // A new instalment amount from `effectiveDate` on (see price_change.h), saved like an edit:
    // one journaled transaction, reminders in step, the sync told. Paid and cancelled
    // instalments and the reminders stay as they are. Throws KavrelError with a message for
    // the user when the plan is not loaded or nothing would change.
    void changePrice(const QString& itemId, double newAmount, QDate effectiveDate);

    // Schedule generation (see schedule_generation.h).
    static QList<Installment> generateInstallments(
        const QString& itemId, PaymentPeriod period, int count, const QList<int>& months,
        int dueDay, std::optional<double> totalAmount, const std::optional<DateTime>& startDate,
        const std::optional<QList<double>>& customAmounts = std::nullopt,
        const std::optional<QList<Installment>>& existingInstallments = std::nullopt);
    static QList<Reminder> generateReminders(const QString& itemId,
                                             const QList<Installment>& installments,
                                             const QList<int>& thresholds);
    static QList<Installment>
    mergeInstallmentsWithPaidState(const QList<Installment>& oldInstallments,
                                   const QList<Installment>& newInstallments);
    // Renews the loaded auto-renewing plans that have run out, in steps of one transaction
    // each (other processes wait for one step at most), within the budgets of
    // record_limits.h; the number renewed. Each finished period stays as a plan of its own
    // (finishedPeriodItem). A step that fails to save keeps nothing of itself and is rethrown.
    int checkAndRenewAutoSubscriptions();
    // What one renewal pass may write; record_limits' budget unless set smaller.
    void setRenewalPassBudget(qsizetype records) { m_renewalPassBudget = records; }

    // Totals of a calendar year over the loaded items (see payment_totals.h).
    // The four figures below at once (the totals strip).
    YearTotals getYearTotals(int year) const;
    double getPendingTotalInTRY(int year) const;
    double getPaidTotalInTRY(int year) const;
    std::pair<double, int> getOverdueStatsInTRY(int year) const;
    CurrencyAmounts getMultiCurrencyTotals(int year) const;
    double getEstimatedTotalInTRY(int year) const;
    QList<CategoryTotal> getCategoryExpenseTotals(int year) const;
    // Every open instalment, following the category filter and the search text.
    QList<UpcomingEntry> upcomingInstallmentCards() const;
    // The dashboard strip's share of that list (see PaymentTotals::upcomingStrip).
    UpcomingStrip upcomingStrip(int maxGroups) const;

Q_SIGNALS:
    // Just before the changed() of a write that touched one plan only: which plan it was
    // (added, edited, paid, removed...). Observers may update that plan alone.
    void itemChanged(const QString& itemId);
    void changed();

private:
    // Instalments and reminders one renewal step rewrites at most (each also journaled), so
    // that it holds the store and the event loop briefly (about 60 ms at 2,000 plans).
    static constexpr qsizetype kRenewalStepRows = 400;
    struct RenewalPass {
        QStringList pending; // plans due for renewal when the pass started
        qsizetype storedRecords = 0;
        qsizetype written = 0;
        int renewed = 0;
        QStringList changedIds; // renewed plans and their finished periods
    };
    RenewalPass startRenewalPass() const;
    // Throws FormatError when the plan, as it is about to be stored, passes a limit of
    // record_limits.h (its texts, or the records of the whole data set).
    void checkEntering(const PaymentItem& item) const;
    // Renews the next plans of the pass in one transaction and updates them in memory
    // (observers hear of it when the pass ends); the number renewed.
    int renewStep(RenewalPass& pass);
    // Tells observers and the sync what the pass changed.
    void finishRenewalPass(const RenewalPass& pass);
    // The pass step by step through the event loop, then `done`.
    void renewInSteps(std::shared_ptr<RenewalPass> pass, std::function<void()> done);
    void runBackgroundUpkeep();
    void finishBackgroundLoad(LoadedData data);
    // After a load: the background upkeep, the sync listener and a first sync.
    void startAfterLoad();
    // Brings the one plan's entry in step with the store (gone when deleted or archived) and
    // notifies; the other plans stay as they are.
    void refreshItem(const QString& itemId);
    // The same for the plan that owns the instalment, found before the write; a full reload
    // when the instalment was not loaded.
    void refreshOwner(const std::optional<PaymentItem>& owner);
    // Reads the loaded plans and how many reminders each holds.
    void readItems();
    // Instalments and reminders the loaded plan holds in the store.
    qsizetype storedRecordsOf(const PaymentItem& item) const;
    void scheduleItem(const std::optional<PaymentItem>& item);
    void cancelReminders(const QList<Reminder>& reminders);
    void tellSync();

    SqliteHelper& m_database;
    ReminderScheduler& m_reminders;
    SyncHooks& m_sync;
    DeletionRecorder& m_deletions;

    QList<PaymentItem> m_items;
    QHash<QString, qsizetype> m_reminderCounts; // by plan: the record budget counts them
    QList<Category> m_categories;
    std::optional<QString> m_selectedCategory;
    QString m_searchQuery;
    SortOrder m_sortOrder = SortOrder::upcoming;
    bool m_isLoading = false;
    QString m_loadError;
    bool m_syncListenerRegistered = false;
    QTimer m_backgroundTimer;
    qsizetype m_renewalPassBudget = record_limits::kMaxRecordsPerPass;
    std::unique_ptr<BackgroundLoad> m_load;
};
