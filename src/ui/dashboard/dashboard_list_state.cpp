/*
 * Holds the dashboard list's view state and signals each kind of change: filterChanged for the
 * status filter, expansionChanged for group expansion, selectionChanged for multi-select. The
 * selection is kept twice, as an ordered list for selection order and as a set for lookups;
 * select() is the only place either grows, so both always hold the same ids.
 */
#include "ui/dashboard/dashboard_list_state.h"

DashboardListState::DashboardListState(QObject* parent)
    : QObject(parent) {}

void DashboardListState::setStatusFilter(StatusFilter filter) {
    // Setting the same filter again emits nothing.
    if (filter == m_statusFilter)
        return;
    m_statusFilter = filter;
    Q_EMIT filterChanged();
}

QList<PaymentItem> DashboardListState::applyStatusFilter(const QList<PaymentItem>& filtered) const {
    if (m_statusFilter == StatusFilter::all)
        return filtered;
    QList<PaymentItem> visible;
    visible.reserve(filtered.size());
    for (const PaymentItem& item : filtered) {
        if (passesStatusFilter(item))
            visible.append(item);
    }
    return visible;
}

bool DashboardListState::passesStatusFilter(const PaymentItem& item) const {
    if (m_statusFilter == StatusFilter::all)
        return true;
    // The paid filter keeps fully paid items and the pending filter keeps all others.
    return item.isFullyPaid() == (m_statusFilter == StatusFilter::paid);
}

void DashboardListState::toggleExpanded(const QString& categoryId) {
    // remove returns false when the id was not expanded, so a single call flips it either way.
    if (!m_expanded.remove(categoryId))
        m_expanded.insert(categoryId);
    Q_EMIT expansionChanged();
}

void DashboardListState::toggleExpandAll(const QStringList& groupCategoryIds) {
    // Only counts are compared: with 3 groups and 2 expanded every group is expanded; with 3
    // expanded all are collapsed.
    if (m_expanded.size() < groupCategoryIds.size()) {
        for (const QString& id : groupCategoryIds)
            m_expanded.insert(id);
    } else {
        m_expanded.clear();
    }
    Q_EMIT expansionChanged();
}

void DashboardListState::select(const QString& itemId) {
    // Duplicates are skipped, so the list and the set never drift apart.
    if (m_selectedSet.contains(itemId))
        return;
    m_selectedSet.insert(itemId);
    m_selected.append(itemId);
}

void DashboardListState::enterMultiSelectMode(const QString& itemId) {
    m_multiSelect = true;
    // Calling it while already in the mode just adds the item to the selection.
    select(itemId);
    Q_EMIT selectionChanged();
}

void DashboardListState::exitMultiSelectMode() {
    m_multiSelect = false;
    m_selected.clear();
    m_selectedSet.clear();
    Q_EMIT selectionChanged();
}

void DashboardListState::toggleSelectItem(const QString& itemId) {
    if (m_selectedSet.remove(itemId)) {
        m_selected.removeOne(itemId);
        if (m_selected.isEmpty())
            m_multiSelect = false;
    } else {
        select(itemId);
    }
    Q_EMIT selectionChanged();
}

void DashboardListState::toggleSelectAll(const QStringList& filteredIds) {
    // Counts again: when as many ids are selected as are filtered, the whole selection is cleared
    // and the mode ends; otherwise each filtered id is added to the selection already there.
    if (m_selected.size() == filteredIds.size()) {
        exitMultiSelectMode();
        return;
    }
    for (const QString& id : filteredIds)
        select(id);
    Q_EMIT selectionChanged();
}
