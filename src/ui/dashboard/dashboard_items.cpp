/*
 * Keeps the dashboard list's order and its visible subset in step with the repository. rebuild
 * records the day, sort order and loaded-item count it used, then stores each filtered item's id,
 * sort key and whether the status filter shows it. updateItem reuses that record to move a single
 * plan: it gives up when the day or order changed, brings positions up to date after a plan came
 * or went, takes out the old entry and searches for where the new key belongs. m_shown holds, in
 * the same order, exactly the entries of m_filtered that are marked shown.
 */
#include "ui/dashboard/dashboard_items.h"

#include "core/utils/clock.h"
#include "data/repositories/payment_repository.h"
#include "ui/dashboard/dashboard_list_state.h"

#include <QHash>

#include <algorithm>

void DashboardItems::rebuild(const PaymentRepository& repository, const DashboardListState& state) {
    m_day = Clock::today();
    m_order = repository.sortOrder();
    m_loadedCount = repository.items().size();
    std::vector<PaymentOrder::SortKey> keys;
    // The loop reads keys[i] together with filtered[i], so the repository must return one key per
    // item, in the same order.
    const QList<PaymentItem> filtered = repository.filteredItems(m_day, &keys);
    m_filtered.clear();
    m_filtered.reserve(keys.size());
    m_shown.clear();
    m_shown.reserve(filtered.size());
    for (qsizetype i = 0; i < filtered.size(); ++i) {
        const bool shown = state.passesStatusFilter(filtered[i]);
        m_filtered.push_back({filtered[i].id, keys[size_t(i)], shown});
        if (shown)
            m_shown.append(filtered[i]);
    }
}

bool DashboardItems::updateItem(const PaymentRepository& repository,
                                const DashboardListState& state, const QString& itemId) {
    // Keys depend on today's date and on the sort order, so a change in either makes every stored
    // key stale.
    if (Clock::today() != m_day || repository.sortOrder() != m_order)
        return false;
    const QList<PaymentItem>& items = repository.items();
    // A different count means a plan was added or deleted; reindex then fixes the stored positions
    // and fails when more than this plan differs.
    if (items.size() != m_loadedCount && !reindex(items, itemId))
        return false;

    const auto old = std::find_if(m_filtered.begin(), m_filtered.end(),
                                  [&](const Entry& entry) { return entry.id == itemId; });
    if (old != m_filtered.end()) {
        // A plan's index in m_shown is the number of shown entries before it in m_filtered: for
        // [shown, hidden, shown (this plan)] that is 1.
        if (old->shown)
            m_shown.removeAt(shownBefore(old - m_filtered.begin()));
        m_filtered.erase(old);
    }

    const auto loaded = std::find_if(items.begin(), items.end(),
                                     [&](const PaymentItem& item) { return item.id == itemId; });
    // A plan that is gone or no longer listed simply stays out, and that still counts as a
    // successful update.
    if (loaded == items.end() || !repository.isListed(*loaded))
        return true;
    const PaymentOrder::SortKey key =
        PaymentOrder::sortKeyOf(*loaded, loaded - items.begin(), m_order, m_day);
    // partition_point needs m_filtered ordered by listedBefore; rebuild and every insertion here
    // keep that order.
    const auto at = std::partition_point(m_filtered.begin(), m_filtered.end(), [&](const Entry& e) {
        return PaymentOrder::listedBefore(e.key, key, m_order);
    });
    const bool shown = state.passesStatusFilter(*loaded);
    const qsizetype position = at - m_filtered.begin();
    m_filtered.insert(at, {loaded->id, key, shown});
    if (shown)
        m_shown.insert(shownBefore(position), *loaded);
    return true;
}

bool DashboardItems::reindex(const QList<PaymentItem>& items, const QString& itemId) {
    // Maps each loaded id to its current index; if an id occurs twice, the last index wins.
    QHash<QString, qsizetype> positions;
    positions.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        positions.insert(items[i].id, i);
    for (Entry& entry : m_filtered) {
        const auto found = positions.constFind(entry.id);
        if (found != positions.cend())
            entry.key.index = *found;
        else if (entry.id != itemId)
            return false; // another plan went away too
    }
    m_loadedCount = items.size();
    return true;
}

qsizetype DashboardItems::shownBefore(qsizetype filteredPosition) const {
    // A linear count up to filteredPosition, so each removal or insertion costs one pass over the
    // preceding entries.
    return std::count_if(m_filtered.begin(), m_filtered.begin() + filteredPosition,
                         [](const Entry& entry) { return entry.shown; });
}
