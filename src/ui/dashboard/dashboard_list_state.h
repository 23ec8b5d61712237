#pragma once

#include "data/models/payment_item.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

// Status filter of the dashboard list.
enum class StatusFilter { all, pending, paid };

// What the dashboard list shows and which items are selected: the status filter, the expanded
// groups and the multi-select mode. Nothing of it is stored; a new main screen starts afresh.
class DashboardListState : public QObject {
    Q_OBJECT

public:
    explicit DashboardListState(QObject* parent = nullptr);

    StatusFilter statusFilter() const { return m_statusFilter; }
    void setStatusFilter(StatusFilter filter);
    // The items of `filtered` that pass the status filter, in their order.
    QList<PaymentItem> applyStatusFilter(const QList<PaymentItem>& filtered) const;
    bool passesStatusFilter(const PaymentItem& item) const;

    const QSet<QString>& expandedCategoryIds() const { return m_expanded; }
    bool isExpanded(const QString& categoryId) const { return m_expanded.contains(categoryId); }
    void toggleExpanded(const QString& categoryId);
    // Expands every group when fewer ids are expanded than there are groups, else collapses all.
    void toggleExpandAll(const QStringList& groupCategoryIds);

    bool isMultiSelectMode() const { return m_multiSelect; }
    // Ids in the order they were selected.
    const QStringList& selectedItemIds() const { return m_selected; }
    bool isSelected(const QString& itemId) const { return m_selectedSet.contains(itemId); }
    void enterMultiSelectMode(const QString& itemId);
    void exitMultiSelectMode();
    // Deselecting the last item ends the mode.
    void toggleSelectItem(const QString& itemId);
    // `filteredIds`: the ids of the repository's filtered items (before the status filter).
    void toggleSelectAll(const QStringList& filteredIds);

Q_SIGNALS:
    void filterChanged();
    void expansionChanged();
    void selectionChanged();

private:
    void select(const QString& itemId);

    StatusFilter m_statusFilter = StatusFilter::all;
    QSet<QString> m_expanded;
    bool m_multiSelect = false;
    QStringList m_selected;
    QSet<QString> m_selectedSet;
};
