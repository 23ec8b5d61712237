#include "data/repositories/payment_repository.h"

#include "core/utils/clock.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "core/utils/stable_hash.h"
#include "data/database/sqlite_helper.h"
#include "data/repositories/repository_hooks.h"

#include <QHash>

#include <algorithm>
#include <exception>
#include <numeric>

namespace {

constexpr int kNoPendingKey = 999999;

QList<int> notificationNumbers(const QList<Reminder>& reminders) {
    QList<int> numbers;
    numbers.reserve(reminders.size());
    for (const Reminder& reminder : reminders)
        numbers.append(stableHash(reminder.id));
    return numbers;
}

bool matchesSearch(const PaymentItem& item, const QString& lowerQuery) {
    if (lowerQuery.isEmpty())
        return true;
    return item.title.toLower().contains(lowerQuery) ||
           (item.subCategory && item.subCategory->toLower().contains(lowerQuery));
}

// Local wall-clock time as one number; orders local values without a time-zone lookup.
qint64 wallClockKey(const DateTime& value) {
    const DateTime local = value.isUtc() ? value.toLocal() : value;
    return local.date().toJulianDay() * DateTime::kMicrosPerDay + local.microsOfDay();
}

// Sort key of one item, computed once per read instead of once per comparison.
struct SortKey {
    qsizetype index = 0;
    qint64 number = 0; // days remaining, due date or creation time, by order
    bool hasKey = true;
};

SortKey sortKeyOf(const PaymentItem& item, qsizetype index, SortOrder order, QDate today) {
    SortKey key{index, 0, true};
    switch (order) {
    case SortOrder::upcoming: {
        // Due dates are local midnights: the earliest calendar day is the earliest due date,
        // and comparing days avoids a time-zone lookup per comparison.
        std::optional<qint64> next;
        for (const Installment& i : item.installments) {
            if (i.isPaid || i.isCancelled)
                continue;
            const qint64 days = i.daysRemainingFrom(today);
            if (!next || days < *next)
                next = days;
        }
        key.number = next.value_or(kNoPendingKey);
        break;
    }
    case SortOrder::recentlyPaid: {
        key.hasKey = false;
        for (const Installment& i : item.installments) {
            if (!i.isPaid)
                continue;
            const qint64 due = wallClockKey(i.dueDate);
            if (!key.hasKey || due > key.number)
                key.number = due;
            key.hasKey = true;
        }
        break;
    }
    case SortOrder::stopped:
        key.number = item.isStopped ? 0 : 1;
        break;
    case SortOrder::newest:
    case SortOrder::oldest:
        key.number = item.createdAt.toEpochMicros();
        break;
    }
    return key;
}

bool sortsBefore(const SortKey& a, const SortKey& b, SortOrder order) {
    switch (order) {
    case SortOrder::upcoming:
    case SortOrder::stopped:
    case SortOrder::oldest:
        return a.number < b.number;
    case SortOrder::newest:
        return a.number > b.number;
    case SortOrder::recentlyPaid:
        if (a.hasKey != b.hasKey)
            return a.hasKey; // items without a paid instalment go last
        return a.hasKey && a.number > b.number;
    }
    return false;
}

} // namespace

PaymentRepository::PaymentRepository(SqliteHelper& database, ReminderScheduler& reminders,
                                     SyncHooks& sync, DeletionRecorder& deletions, QObject* parent)
    : QObject(parent)
    , m_database(database)
    , m_reminders(reminders)
    , m_sync(sync)
    , m_deletions(deletions) {
    m_backgroundTimer.setSingleShot(true);
    m_backgroundTimer.setInterval(kBackgroundDelayMs);
    connect(&m_backgroundTimer, &QTimer::timeout, this, &PaymentRepository::runBackgroundUpkeep);
}

PaymentRepository::~PaymentRepository() {
    // The sync service outlives us; it must not call back into a destroyed repository.
    if (m_syncListenerRegistered) {
        m_sync.setSuccessListener(nullptr);
        m_sync.setOnDataChanged(nullptr);
    }
}

QList<PaymentItem> PaymentRepository::filteredItems() const {
    const QString query = m_searchQuery.toLower();
    const QDate today = Clock::today();
    QList<SortKey> keys;
    keys.reserve(m_items.size());
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const PaymentItem& item = m_items[i];
        if (m_selectedCategory && item.categoryId != *m_selectedCategory)
            continue;
        if (!matchesSearch(item, query))
            continue;
        keys.append(sortKeyOf(item, i, m_sortOrder, today));
    }
    std::stable_sort(keys.begin(), keys.end(), [this](const SortKey& a, const SortKey& b) {
        return sortsBefore(a, b, m_sortOrder);
    });
    QList<PaymentItem> result;
    result.reserve(keys.size());
    for (const SortKey& key : keys)
        result.append(m_items[key.index]);
    return result;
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

    m_backgroundTimer.start();

    // Each call replaces the previous listener, so it stays registered exactly once.
    m_sync.setSuccessListener([this] {
        try {
            reloadAfterSync();
        } catch (const std::exception& error) {
            logDiagnostic(QStringLiteral("PaymentRepository reload error"), errorText(error));
        }
    });
    m_sync.setOnDataChanged([this] { reloadAfterSync(); });
    m_syncListenerRegistered = true;
    m_sync.startSync();
}

void PaymentRepository::fetchPaymentItems() {
    m_items = m_database.getAllPaymentItems(false);
    Q_EMIT changed();
}

void PaymentRepository::reloadAfterSync() {
    QList<Category> categories = m_database.getCategories();
    m_items = m_database.getAllPaymentItems(false);
    m_categories = std::move(categories);
    Q_EMIT changed();
}

void PaymentRepository::reloadAfterExternalChange() {
    QHash<QString, PaymentItem> before;
    before.reserve(m_items.size());
    for (const PaymentItem& item : std::as_const(m_items))
        before.insert(item.id, item);
    reloadAfterSync();

    QList<Reminder> gone;
    for (const PaymentItem& item : std::as_const(m_items)) {
        const auto old = before.constFind(item.id);
        if (old != before.cend() && *old == item) {
            before.erase(old);
            continue;
        }
        if (old != before.cend()) {
            // Reminders the other process dropped from a plan it changed.
            for (const Reminder& reminder : old->reminders) {
                const bool kept =
                    std::any_of(item.reminders.begin(), item.reminders.end(),
                                [&](const Reminder& r) { return r.id == reminder.id; });
                if (!kept)
                    gone.append(reminder);
            }
            before.erase(old);
        }
        // The store marks the reminders of cancelled and stopped instalments cancelled, so
        // scheduling the item cancels those and schedules the rest.
        if (item.isArchived)
            cancelReminders(item.reminders);
        else
            scheduleItem(item);
    }
    for (const PaymentItem& removed : std::as_const(before))
        gone.append(removed.reminders);
    cancelReminders(gone);
}

void PaymentRepository::addPaymentItem(const PaymentItem& item) {
    m_database.insertPaymentItem(item);
    scheduleItem(item);
    fetchPaymentItems();
    tellSync();
}

void PaymentRepository::updatePaymentItem(const PaymentItem& edited) {
    const DateTime now = Clock::nowUtc();
    PaymentItem saved;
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
        saved = edited;
        saved.updatedAt = now;
        for (Installment& installment : saved.installments)
            installment.updatedAt = now;
        for (Reminder& reminder : saved.reminders)
            reminder.updatedAt = now;
    }
    m_database.updatePaymentItem(saved);
    scheduleItem(saved);
    fetchPaymentItems();
    tellSync();
}

void PaymentRepository::deletePaymentItem(const QString& itemId) {
    if (const std::optional<PaymentItem> item = findItem(itemId))
        cancelReminders(item->reminders);
    m_database.deletePaymentItem(itemId);
    m_deletions.recordDeletedPaymentId(itemId);
    fetchPaymentItems();
    tellSync();
}

void PaymentRepository::addCategory(const Category& category) {
    m_database.insertCategory(category);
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
    m_database.updateInstallmentPaidStatus(installmentId, isPaid);
    fetchPaymentItems();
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
    QList<Reminder> reminders;
    for (const PaymentItem& item : m_items) {
        for (const Reminder& reminder : item.reminders) {
            if (reminder.installmentId == installmentId)
                reminders.append(reminder);
        }
    }
    cancelReminders(reminders);
    m_database.cancelInstallment(installmentId);
    fetchPaymentItems();
    tellSync();
}

void PaymentRepository::resumeInstallment(const QString& installmentId) {
    m_database.resumeInstallment(installmentId);
    fetchPaymentItems();
    scheduleItem(findItemByInstallment(installmentId));
    tellSync();
}

void PaymentRepository::stopInstallmentsFromNumber(const QString& itemId, int number) {
    if (const std::optional<PaymentItem> item = findItem(itemId)) {
        QList<Reminder> reminders;
        for (const Installment& installment : item->installments) {
            if (installment.installmentNumber < number)
                continue;
            for (const Reminder& reminder : item->reminders) {
                if (reminder.installmentId == installment.id)
                    reminders.append(reminder);
            }
        }
        cancelReminders(reminders);
    }
    m_database.stopInstallmentsFromNumber(itemId, number);
    fetchPaymentItems();
    tellSync();
}

void PaymentRepository::resumePaymentItem(const QString& itemId) {
    m_database.resumePaymentItem(itemId);
    fetchPaymentItems();
    scheduleItem(findItem(itemId));
    tellSync();
}

void PaymentRepository::updateInstallmentCustomAlert(const QString& installmentId,
                                                     const DateTime& customAlertDate,
                                                     const std::optional<QString>& alertEmail,
                                                     bool isVoiceAlertEnabled,
                                                     bool isEmailAlertEnabled) {
    m_database.updateInstallmentCustomAlert(installmentId, customAlertDate, alertEmail,
                                            isVoiceAlertEnabled, isEmailAlertEnabled);
    m_reminders.updateVoiceAlert(installmentId, customAlertDate, isVoiceAlertEnabled);
    fetchPaymentItems();
    tellSync();
}

QList<Installment> PaymentRepository::generateInstallments(
    const QString& itemId, PaymentPeriod period, int count, const QList<int>& months, int dueDay,
    std::optional<double> totalAmount, const std::optional<DateTime>& startDate,
    const std::optional<QList<double>>& customAmounts,
    const std::optional<QList<Installment>>& existingInstallments) {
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

int PaymentRepository::checkAndRenewAutoSubscriptions() {
    const DateTime now = Clock::now();
    const QList<PaymentItem> items = m_items;
    int renewed = 0;
    std::exception_ptr failure;
    try {
        for (const PaymentItem& item : items) {
            if (!needsRenewal(item, now))
                continue;
            m_database.updatePaymentItem(renewedItem(item));
            ++renewed;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Items renewed before a failure stay renewed, so the view and the sync must see them.
    if (renewed > 0) {
        try {
            fetchPaymentItems();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
        tellSync();
    }
    if (failure)
        std::rethrow_exception(failure);
    return renewed;
}

YearTotals PaymentRepository::getYearTotals(int year) const {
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

void PaymentRepository::runBackgroundUpkeep() {
    try {
        checkAndRenewAutoSubscriptions();
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("Auto subscription renew error"), errorText(error));
    }
    try {
        m_reminders.rescheduleAllAndCheckDueNotifications(m_items);
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("Notification reschedule error"), errorText(error));
    }
}

void PaymentRepository::scheduleItem(const std::optional<PaymentItem>& item) {
    if (item)
        m_reminders.scheduleNotificationsForItem(*item);
}

void PaymentRepository::cancelReminders(const QList<Reminder>& reminders) {
    if (!reminders.isEmpty())
        m_reminders.cancelNotifications(notificationNumbers(reminders));
}

void PaymentRepository::tellSync() {
    m_sync.notifyLocalMutation();
}
