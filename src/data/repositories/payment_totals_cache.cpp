/*
 * Keeps each plan's year share and upcoming share in a hash keyed by plan id, so that the totals
 * and the upcoming strip can be put back together without working out every plan again. rebuild
 * fixes the scope, folds the search once and fills the hash. update works out only the named plans
 * again, and only while the scope is unchanged. yearTotals and upcomingStrip walk the items in
 * their own order and take each plan's cached share, working out on the spot any plan the hash
 * lacks, so the sums match those of PaymentTotals.
 */
#include "data/repositories/payment_totals_cache.h"

#include "core/utils/turkish_text.h"

#include <deque>
#include <utility>
#include <vector>

void PaymentTotalsCache::rebuild(const QList<PaymentItem>& items, Scope scope) {
    m_scope = std::move(scope);
    // Folded once here because upcomingShareOf expects the trimmed, turkishFold-ed query;
    // otherwise every plan would fold it again.
    m_foldedQuery = turkishFold(m_scope.searchQuery.trimmed());
    m_built = true;
    m_shares.clear();
    m_shares.reserve(items.size());
    for (const PaymentItem& item : items)
        m_shares.insert(item.id, sharesOf(item));
}

bool PaymentTotalsCache::update(const QList<PaymentItem>& items, const Scope& scope,
                                const QSet<QString>& itemIds) {
    if (!m_built || scope != m_scope)
        return false;
    // Ids found in `items` leave `pending` as they are worked out again; the ids left over are
    // plans no longer present, and their shares are dropped below. Example: ids {a, b} with only a
    // in items: a is redone, b is removed.
    QSet<QString> pending = itemIds;
    for (const PaymentItem& item : items) {
        if (pending.isEmpty())
            break;
        if (pending.remove(item.id))
            m_shares.insert(item.id, sharesOf(item));
    }
    for (const QString& gone : std::as_const(pending))
        m_shares.remove(gone);
    return true;
}

PaymentTotalsCache::Shares PaymentTotalsCache::sharesOf(const PaymentItem& item) const {
    // The year comes from the scope's `today`, so a new day (or year) changes the scope, update
    // returns false and a rebuild follows.
    return {PaymentTotals::yearShareOf(item, m_scope.today.year(), m_scope.today),
            PaymentTotals::upcomingShareOf(item, m_scope.categories, m_scope.selectedCategory,
                                           m_foldedQuery, m_scope.today)};
}

const PaymentTotalsCache::Shares& PaymentTotalsCache::sharesOf(const PaymentItem& item,
                                                               Shares& spare) const {
    const auto found = m_shares.constFind(item.id);
    if (found != m_shares.cend())
        return *found;
    // `spare` is overwritten on each miss, so the returned reference holds only until the next
    // call; yearTotals uses each share before asking for the next.
    spare = sharesOf(item);
    return spare;
}

YearTotals PaymentTotalsCache::yearTotals(const QList<PaymentItem>& items) const {
    YearTotals totals;
    Shares spare;
    for (const PaymentItem& item : items)
        PaymentTotals::addYearShare(totals, sharesOf(item, spare).year);
    return totals;
}

UpcomingStrip PaymentTotalsCache::upcomingStrip(const QList<PaymentItem>& items,
                                                int maxGroups) const {
    std::deque<Shares> spares; // of plans not in the cache; the pointers below stay valid
    std::vector<const UpcomingShare*> shares;
    shares.reserve(std::size_t(items.size()));
    for (const PaymentItem& item : items) {
        const auto found = m_shares.constFind(item.id);
        if (found != m_shares.cend()) {
            shares.push_back(&found->upcoming);
            continue;
        }
        // A deque's push_back leaves earlier elements where they are, which is what lets `shares`
        // point into it.
        spares.push_back(sharesOf(item));
        shares.push_back(&spares.back().upcoming);
    }
    return PaymentTotals::stripOfShares(items, shares, m_scope.categories, m_scope.today,
                                        maxGroups);
}
