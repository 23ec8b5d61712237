/*
 * Holds the loaded plans, categories and reminder counts in memory and keeps them in step with the
 * SQLite store. It also keeps them in step with the reminder scheduler and the sync service.
 * Loading runs either synchronously or on a background reader, and either way ends in
 * startAfterLoad, which registers the sync listeners and starts sync. Each write goes to the store
 * first, then re-reads only the touched plan through refreshItem. It then schedules or cancels
 * that plan's notifications and tells sync. Views read filtered, sorted copies and are told of
 * changes through `changed` and `itemChanged`.
 */
#include "data/repositories/payment_repository.h"

#include "core/utils/clock.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "core/utils/stable_hash.h"
#include "core/utils/turkish_text.h"
#include "data/database/background_load.h"
#include "data/database/sqlite_helper.h"
#include "data/repositories/price_change.h"
#include "data/repositories/record_budget.h"
#include "data/repositories/repository_hooks.h"

#include <QHash>

#include <algorithm>
#include <exception>

namespace {

// Each reminder's notification number is the stable hash of its id, in reminder order, so
// cancelling needs only the stored reminders.
QList<int> notificationNumbers(const QList<Reminder>& reminders) {
    QList<int> numbers;
    numbers.reserve(reminders.size());
    for (const Reminder& reminder : reminders)
        numbers.append(stableHash(reminder.id));
    return numbers;
}

} // namespace

PaymentRepository::PaymentRepository(SqliteHelper& database, ReminderScheduler& reminders,
                                     SyncHooks& sync, DeletionRecorder& deletions, QObject* parent)
    : QObject(parent)
    , m_database(database)
    , m_reminders(reminders)
    , m_sync(sync)
    , m_deletions(deletions) {
    // One-shot timer: upkeep runs once, kBackgroundDelayMs after each start.
    m_backgroundTimer.setSingleShot(true);
    m_backgroundTimer.setInterval(kBackgroundDelayMs);
    connect(&m_backgroundTimer, &QTimer::timeout, this, &PaymentRepository::runBackgroundUpkeep);
}

PaymentRepository::~PaymentRepository() {
    // The sync service outlives us; it must not call back into a destroyed repository.
    if (m_syncListenerRegistered) {
        // The listeners capture `this`, so they are cleared only when startAfterLoad has
        // registered them.
        m_sync.setSuccessListener(nullptr);
        m_sync.setOnDataChanged(nullptr);
    }
}

QList<PaymentItem> PaymentRepository::filteredItems() const {
    // Uses today's date and discards the sort keys.
    return filteredItems(Clock::today(), nullptr);
}

QList<PaymentItem>
PaymentRepository::filteredItems(QDate today, std::vector<PaymentOrder::SortKey>* keys) const {
    using PaymentOrder::SortKey;
    // The query is folded once here, not once for each item.
    const QString query = turkishFold(m_searchQuery);
    std::vector<SortKey> listed;
    listed.reserve(size_t(m_items.size()));
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const PaymentItem& item = m_items[i];
        if (m_selectedCategory && item.categoryId != *m_selectedCategory)
            continue;
        if (!PaymentOrder::matchesSearch(item, query))
            continue;
        // Each key is computed once, and its index points back into m_items.
        listed.push_back(PaymentOrder::sortKeyOf(item, i, m_sortOrder, today));
    }
    // A stable sort leaves items with equal keys in loaded order, which is the order listedBefore
    // gives.
    std::stable_sort(listed.begin(), listed.end(), [this](const SortKey& a, const SortKey& b) {
        return PaymentOrder::sortsBefore(a, b, m_sortOrder);
    });
    QList<PaymentItem> result;
    result.reserve(qsizetype(listed.size()));
    for (const SortKey& key : listed)
        result.append(m_items[key.index]);
    // The keys are handed out in list order, so a caller can place one plan later without sorting
    // again.
    if (keys)
        *keys = std::move(listed);
    return result;
}

bool PaymentRepository::isListed(const PaymentItem& item) const {
    // Uses the same category and search tests as filteredItems, without sorting.
    if (m_selectedCategory && item.categoryId != *m_selectedCategory)
        return false;
    return PaymentOrder::matchesSearch(item, turkishFold(m_searchQuery));
}

std::optional<PaymentItem> PaymentRepository::findItem(const QString& itemId) const {
    for (const PaymentItem& item : m_items) {
        if (item.id == itemId)
            return item;
    }
    return std::nullopt;
}

std::optional<PaymentItem>
PaymentRepository::findItemByInstallment(const QString& installmentId) const {
    for (const PaymentItem& item : m_items) {
        for (const Installment& installment : item.installments) {
            if (installment.id == installmentId)
                return item;
        }
    }
    return std::nullopt;
}

void PaymentRepository::initialize() {
    m_isLoading = true;
    m_loadError.clear();
    // The first notification shows the loading state before the synchronous reads begin.
    Q_EMIT changed();
    try {
        m_categories = m_database.getCategories();
        fetchPaymentItems();
    } catch (const std::exception& error) {
        // The dashboard shows the error instead of waiting for a load that will not come.
        m_isLoading = false;
        m_loadError = errorText(error);
        Q_EMIT changed();
        throw;
    }
    m_isLoading = false;
    Q_EMIT changed();
    // Reached only after a successful load.
    startAfterLoad();
}

void PaymentRepository::initializeInBackground() {
    // Only one background load runs at a time; a second call while one is pending does nothing.
    if (m_load)
        return; // the running load brings the newest data
    m_isLoading = true;
    m_loadError.clear();
    Q_EMIT changed();
    try {
        // Opened (created or upgraded) here, so that the reading thread finds it ready.
        m_database.database();
    } catch (const std::exception& error) {
        // An open failure takes the same path as a failed read, so the error reaches views in one
        // way.
        finishBackgroundLoad(LoadedData{{}, {}, {}, errorText(error)});
        return;
    }
    // The reader gets only the database path and hands its result back through the callback.
    m_load = std::make_unique<BackgroundLoad>(m_database.path(), this, [this](LoadedData data) {
        finishBackgroundLoad(std::move(data));
    });
}

void PaymentRepository::finishBackgroundLoad(LoadedData data) {
    // Cleared first so that a later initializeInBackground can start a new load.
    m_load.reset();
    if (data.error) {
        m_isLoading = false;
        m_loadError = *data.error;
        Q_EMIT changed();
        logDiagnostic(QStringLiteral("PaymentRepository init error"), *data.error);
        // On error, the previously loaded lists stay as they were, and sync is not started.
        return;
    }
    m_categories = std::move(data.categories);
    m_items = std::move(data.items);
    m_reminderCounts = std::move(data.reminderCounts);
    Q_EMIT changed(); // as fetchPaymentItems notifies while loading
    m_isLoading = false;
    Q_EMIT changed();
    startAfterLoad();
}

void PaymentRepository::startAfterLoad() {
    // Each successful load restarts the one-shot upkeep timer.
    m_backgroundTimer.start();

    // Each call replaces the previous listener, so it stays registered exactly once.
    m_sync.setSuccessListener([this] {
        try {
            // A failed reload after sync is logged, not thrown into the sync service.
            reloadAfterSync();
        } catch (const std::exception& error) {
            logDiagnostic(QStringLiteral("PaymentRepository reload error"), errorText(error));
        }
    });
    // This listener has no try block, so its exceptions reach the sync service.
    m_sync.setOnDataChanged([this] { reloadAfterSync(); });
    m_syncListenerRegistered = true;
    m_sync.startSync();
}

void PaymentRepository::fetchPaymentItems() {
    readItems();
    Q_EMIT changed();
}

void PaymentRepository::reloadAfterSync() {
    // Categories are read first but replaced only after readItems has succeeded.
    QList<Category> categories = m_database.getCategories();
    readItems();
    m_categories = std::move(categories);
    Q_EMIT changed();
}

void PaymentRepository::readItems() {
    QList<PaymentItem> items = m_database.getAllPaymentItems(false, SqliteHelper::Reminders::left);
    // The counts are read with the items, so storedRecordsOf matches the list.
    m_reminderCounts = m_database.reminderCounts();
    m_items = std::move(items);
}

qsizetype PaymentRepository::storedRecordsOf(const PaymentItem& item) const {
    // An item with no count entry counts only its instalments.
    return item.installments.size() + m_reminderCounts.value(item.id);
}

void PaymentRepository::reloadAfterExternalChange() {
    // A snapshot by id of the plans before the reload, used to find changed, new and removed ones.
    QHash<QString, PaymentItem> before;
    before.reserve(m_items.size());
    for (const PaymentItem& item : std::as_const(m_items))
        before.insert(item.id, item);
    reloadAfterSync();

    for (const PaymentItem& item : std::as_const(m_items)) {
        const auto old = before.constFind(item.id);
        if (old != before.cend()) {
            // Each matched plan is removed from the snapshot, so only the plans that disappeared
            // remain after the loop.
            const bool same = *old == item;
            before.erase(old);
            if (same)
                continue;
        }
        // The store marks the reminders of cancelled and stopped instalments cancelled, so
        // scheduling the item cancels those and schedules the rest; reminders the other
        // process dropped from a plan it changed go with what the scheduler made for them.
        if (item.isArchived)
            cancelReminders(m_database.remindersOf(item.id));
        else
            scheduleItem(item);
    }
    // Their reminders are no longer stored.
    for (const PaymentItem& removed : std::as_const(before))
        m_reminders.cancelItemNotifications(removed.id);
}

void PaymentRepository::checkEntering(const PaymentItem& item) const {
    record_budget::checkTexts(item);
    // Counts the stored records of all other loaded plans plus the new or edited one; excluding
    // the same id keeps an edit from counting its old version twice.
    record_budget::Need need;
    for (const PaymentItem& loaded : m_items)
        if (loaded.id != item.id)
            need.stored += storedRecordsOf(loaded);
    need.stored += record_budget::recordsOf(item);
    record_budget::check(need);
}

void PaymentRepository::addPaymentItem(const PaymentItem& item) {
    // The budget check comes first, so a rejected plan never reaches the store.
    checkEntering(item);
    m_database.insertPaymentItem(item);
    scheduleItem(item);
    refreshItem(item.id);
    tellSync();
}

QList<PaymentItem> PaymentRepository::archivedPaymentItems() const {
    QList<PaymentItem> archived = m_database.getAllPaymentItems(true);
    // The list is re-read with archived rows included, and everything not archived is dropped.
    archived.removeIf([](const PaymentItem& item) { return !item.isArchived; });
    return archived;
}

void PaymentRepository::updatePaymentItem(const PaymentItem& edited) {
    const DateTime now = Clock::nowUtc();
    PaymentItem saved;
    // A loaded plan keeps the paid state of its instalments, gets its reminders rebuilt from its
    // thresholds, and has every record stamped with the same time.
    if (const std::optional<PaymentItem> old = findItem(edited.id)) {
        QList<Installment> installments =
            mergeInstallmentsWithPaidState(old->installments, edited.installments);
        for (Installment& installment : installments)
            installment.updatedAt = now;
        QList<Reminder> reminders =
            generateReminders(edited.id, installments, edited.reminderThresholds);
        for (Reminder& reminder : reminders)
            reminder.updatedAt = now;
        saved = edited.copyWith(now, installments, reminders);
        // Editing always resumes a stopped plan.
        saved.isStopped = false;
        saved.stoppedDate.reset();
    } else {
        // A plan that is not loaded is saved as given, with only the timestamps renewed.
        saved = edited;
        saved.updatedAt = now;
        for (Installment& installment : saved.installments)
            installment.updatedAt = now;
        for (Reminder& reminder : saved.reminders)
            reminder.updatedAt = now;
    }
    checkEntering(saved);
    m_database.updatePaymentItem(saved);
    scheduleItem(saved);
    refreshItem(saved.id);
    tellSync();
}

void PaymentRepository::deletePaymentItem(const QString& itemId) {
    // Reminders are read before the delete, because afterwards they are no longer stored.
    if (findItem(itemId))
        cancelReminders(m_database.remindersOf(itemId));
    m_database.deletePaymentItem(itemId);
    // Recorded so that sync can carry the deletion to other devices.
    m_deletions.recordDeletedPaymentId(itemId);
    // The refresh finds no stored plan and drops it from the list.
    refreshItem(itemId);
    tellSync();
}

void PaymentRepository::addCategory(const Category& category) {
    m_database.insertCategory(category);
    // Each category write re-reads the whole category list.
    m_categories = m_database.getCategories();
    Q_EMIT changed();
    tellSync();
}

void PaymentRepository::updateCategory(const Category& category) {
    m_database.updateCategory(category);
    m_categories = m_database.getCategories();
    Q_EMIT changed();
    tellSync();
}

void PaymentRepository::deleteCategory(const QString& categoryId) {
    m_database.deleteCategory(categoryId);
    m_categories = m_database.getCategories();
    Q_EMIT changed();
    tellSync();
}

void PaymentRepository::setSelectedCategory(const std::optional<QString>& categoryId) {
    // The setters only store the value and notify; filtering and sorting happen when the list is
    // next read.
    m_selectedCategory = categoryId;
    Q_EMIT changed();
}

void PaymentRepository::setSortOrder(SortOrder order) {
    m_sortOrder = order;
    Q_EMIT changed();
}

void PaymentRepository::setSearchQuery(const QString& query) {
    m_searchQuery = query;
    Q_EMIT changed();
}

void PaymentRepository::toggleInstallmentPaid(const QString& installmentId, bool isPaid) {
    // The owner is found before the write, so refreshOwner knows which plan to re-read.
    const std::optional<PaymentItem> owner = findItemByInstallment(installmentId);
    m_database.updateInstallmentPaidStatus(installmentId, isPaid);
    refreshOwner(owner);
    // Looked up again after the refresh, so scheduling uses the new paid state.
    scheduleItem(findItemByInstallment(installmentId));
    // The payment is saved; a failed renewal must not report it as failed.
    try {
        checkAndRenewAutoSubscriptions();
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("Auto subscription renew error"), errorText(error));
    }
    tellSync();
}

void PaymentRepository::cancelInstallment(const QString& installmentId) {
    // When the owner is not loaded, no reminders are cancelled, and refreshOwner reloads every
    // plan.
    const std::optional<PaymentItem> owner = findItemByInstallment(installmentId);
    if (owner) {
        QList<Reminder> reminders = m_database.remindersOf(owner->id);
        // Keeps only the reminders of this instalment.
        reminders.removeIf(
            [&](const Reminder& reminder) { return reminder.installmentId != installmentId; });
        // Cancelled before the store change, while the reminders are still stored as they were.
        cancelReminders(reminders);
    }
    m_database.cancelInstallment(installmentId);
    refreshOwner(owner);
    tellSync();
}

void PaymentRepository::resumeInstallment(const QString& installmentId) {
    const std::optional<PaymentItem> owner = findItemByInstallment(installmentId);
    m_database.resumeInstallment(installmentId);
    refreshOwner(owner);
    // Scheduled from the refreshed plan, so the resumed instalment gets its reminders back.
    scheduleItem(findItemByInstallment(installmentId));
    tellSync();
}

void PaymentRepository::stopInstallmentsFromNumber(const QString& itemId, int number) {
    if (const std::optional<PaymentItem> item = findItem(itemId)) {
        const QList<Reminder> stored = m_database.remindersOf(itemId);
        QList<Reminder> reminders;
        for (const Installment& installment : item->installments) {
            // Only instalments numbered at or after `number` lose their reminders; for example,
            // number 4 of 12 cancels those of instalments 4 to 12.
            if (installment.installmentNumber < number)
                continue;
            for (const Reminder& reminder : stored) {
                if (reminder.installmentId == installment.id)
                    reminders.append(reminder);
            }
        }
        cancelReminders(reminders);
    }
    m_database.stopInstallmentsFromNumber(itemId, number);
    refreshItem(itemId);
    tellSync();
}

void PaymentRepository::resumePaymentItem(const QString& itemId) {
    m_database.resumePaymentItem(itemId);
    refreshItem(itemId);
    scheduleItem(findItem(itemId));
    tellSync();
}

void PaymentRepository::updateInstallmentCustomAlert(const QString& installmentId,
                                                     const DateTime& customAlertDate,
                                                     const std::optional<QString>& alertEmail,
                                                     bool isVoiceAlertEnabled,
                                                     bool isEmailAlertEnabled) {
    const std::optional<PaymentItem> owner = findItemByInstallment(installmentId);
    m_database.updateInstallmentCustomAlert(installmentId, customAlertDate, alertEmail,
                                            isVoiceAlertEnabled, isEmailAlertEnabled);
    // The alert gets the buttons of its instalment's reminders, known once the plan is
    // scheduled (the start-up pass only reaches the coming weeks).
    if (isVoiceAlertEnabled)
        scheduleItem(owner);
    m_reminders.updateVoiceAlert(installmentId, customAlertDate, isVoiceAlertEnabled);
    refreshOwner(owner);
    tellSync();
}

void PaymentRepository::changePrice(const QString& itemId, double newAmount, QDate effectiveDate) {
    std::optional<PaymentItem> item = findItem(itemId);
    if (!item)
        throw KavrelError(QStringLiteral("Ödeme planı bulunamadı."));
    // Saved whole: the reminders are written again as they are.
    item->reminders = m_database.remindersOf(itemId);
    const PaymentItem saved =
        PriceChange::applied(*item, newAmount, effectiveDate, Clock::nowUtc());
    m_database.updatePaymentItem(saved);
    scheduleItem(saved);
    refreshItem(saved.id);
    tellSync();
}

QList<Installment> PaymentRepository::generateInstallments(
    const QString& itemId, PaymentPeriod period, int count, const QList<int>& months, int dueDay,
    std::optional<double> totalAmount, const std::optional<DateTime>& startDate,
    const std::optional<QList<double>>& customAmounts,
    const std::optional<QList<Installment>>& existingInstallments) {
    // The member wrappers forward to the free functions of the same name.
    return ::generateInstallments(itemId, period, count, months, dueDay, totalAmount, startDate,
                                  customAmounts, existingInstallments);
}

QList<Reminder> PaymentRepository::generateReminders(const QString& itemId,
                                                     const QList<Installment>& installments,
                                                     const QList<int>& thresholds) {
    return ::generateReminders(itemId, installments, thresholds);
}

QList<Installment>
PaymentRepository::mergeInstallmentsWithPaidState(const QList<Installment>& oldInstallments,
                                                  const QList<Installment>& newInstallments) {
    return ::mergeInstallmentsWithPaidState(oldInstallments, newInstallments);
}

YearTotals PaymentRepository::getYearTotals(int year) const {
    // Totals that depend on the current day are given Clock::today(); the rest need only the
    // loaded items and the year.
    return PaymentTotals::yearTotals(m_items, year, Clock::today());
}

double PaymentRepository::getPendingTotalInTRY(int year) const {
    return PaymentTotals::pendingTotalInTRY(m_items, year);
}

double PaymentRepository::getPaidTotalInTRY(int year) const {
    return PaymentTotals::paidTotalInTRY(m_items, year);
}

std::pair<double, int> PaymentRepository::getOverdueStatsInTRY(int year) const {
    return PaymentTotals::overdueStatsInTRY(m_items, year, Clock::today());
}

CurrencyAmounts PaymentRepository::getMultiCurrencyTotals(int year) const {
    return PaymentTotals::multiCurrencyTotals(m_items, year);
}

double PaymentRepository::getEstimatedTotalInTRY(int year) const {
    return PaymentTotals::estimatedTotalInTRY(m_items, year);
}

QList<CategoryTotal> PaymentRepository::getCategoryExpenseTotals(int year) const {
    return PaymentTotals::categoryExpenseTotals(m_items, m_categories, year);
}

QList<UpcomingEntry> PaymentRepository::upcomingInstallmentCards() const {
    return PaymentTotals::upcomingInstallmentCards(m_items, m_categories, m_selectedCategory,
                                                   m_searchQuery, Clock::today());
}

UpcomingStrip PaymentRepository::upcomingStrip(int maxGroups) const {
    return PaymentTotals::upcomingStrip(m_items, m_categories, m_selectedCategory, m_searchQuery,
                                        Clock::today(), maxGroups);
}

void PaymentRepository::refreshItem(const QString& itemId) {
    std::optional<PaymentItem> stored =
        m_database.getPaymentItem(itemId, SqliteHelper::Reminders::left);
    // An archived plan counts as absent, so it is removed from the list like a deleted one.
    if (stored && stored->isArchived)
        stored.reset(); // the loaded list holds no archived plan
    if (stored)
        m_reminderCounts.insert(itemId, m_database.reminderCountOf(itemId));
    else
        m_reminderCounts.remove(itemId);
    const auto it = std::find_if(m_items.begin(), m_items.end(),
                                 [&](const PaymentItem& item) { return item.id == itemId; });
    if (it != m_items.end()) {
        // A listed plan is replaced in place, so its position does not change.
        if (stored)
            *it = std::move(*stored);
        else
            m_items.erase(it);
    } else if (stored) {
        // Where a full load puts it: newest first by the stored creation time.
        const QString created = stored->createdAt.toIso();
        // Inserted before the first plan with an older ISO creation time, so the list stays newest
        // first.
        const auto at = std::find_if(m_items.begin(), m_items.end(), [&](const PaymentItem& item) {
            return item.createdAt.toIso() < created;
        });
        m_items.insert(at, std::move(*stored));
    }
    // itemChanged lets a view update one row before the general notification.
    Q_EMIT itemChanged(itemId);
    Q_EMIT changed();
}

void PaymentRepository::refreshOwner(const std::optional<PaymentItem>& owner) {
    // With no known owner, the whole list is re-read instead.
    if (owner)
        refreshItem(owner->id);
    else
        fetchPaymentItems();
}

void PaymentRepository::scheduleItem(const std::optional<PaymentItem>& item) {
    // A plan that could not be found is skipped.
    if (item)
        m_reminders.scheduleNotificationsForItem(*item);
}

void PaymentRepository::cancelReminders(const QList<Reminder>& reminders) {
    // An empty list never reaches the scheduler.
    if (!reminders.isEmpty())
        m_reminders.cancelNotifications(notificationNumbers(reminders));
}

void PaymentRepository::tellSync() {
    // Called last in every write, after the store and the loaded list agree.
    m_sync.notifyLocalMutation();
}
