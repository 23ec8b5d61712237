#pragma once

#include "data/models/payment_item.h"
#include "data/repositories/payment_order.h"

#include <QDate>
#include <QList>
#include <QString>

#include <vector>

class DashboardListState;
class PaymentRepository;

// The items of the dashboard list in their order: the repository's filtered items (category,
// search, sort order) and, of those, the ones the status filter shows. Built from scratch on a
// full refresh; after a write that touched one plan only that plan is taken out and put back
// where the full build would put it.
class DashboardItems {
public:
    void rebuild(const PaymentRepository& repository, const DashboardListState& state);
    // Moves one plan into place (or out, when it is gone or filtered out). False when the list
    // must be rebuilt instead: another day or sort order than the last build, or a loaded list
    // that changed by more than that plan.
    bool updateItem(const PaymentRepository& repository, const DashboardListState& state,
                    const QString& itemId);

    // The repository's filtered items that the status filter shows, in order.
    const QList<PaymentItem>& shown() const { return m_shown; }
    // Number of the repository's filtered items (before the status filter).
    int filteredCount() const { return int(m_filtered.size()); }

private:
    struct Entry {
        QString id;
        PaymentOrder::SortKey key;
        bool shown = false;
    };
    // Puts the sort keys' positions in step with the loaded list after a plan came or went.
    bool reindex(const QList<PaymentItem>& items, const QString& itemId);
    qsizetype shownBefore(qsizetype filteredPosition) const;

    std::vector<Entry> m_filtered;
    QList<PaymentItem> m_shown;
    QDate m_day;
    SortOrder m_order = SortOrder::upcoming;
    qsizetype m_loadedCount = -1;
};
