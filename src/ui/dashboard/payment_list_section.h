#pragma once

#include "ui/dashboard/dashboard_items.h"
#include "ui/dashboard/dashboard_list_state.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class PaymentListDelegate;
class PaymentListModel;
class PaymentListView;
class PaymentRepository;
class ThemeProvider;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

// The lower half of the dashboard: the category and status filters, the list header, the
// payment items grouped by category, or the empty state.
class PaymentListSection : public QWidget {
    Q_OBJECT

public:
    PaymentListSection(ThemeProvider& theme, PaymentRepository& repository,
                       DashboardListState& state, QWidget* parent = nullptr);
    ~PaymentListSection() override;

    // Reads the repository and the list state again.
    void refresh();
    // After a write that changed one plan only: moves that plan's card alone. False when a
    // full refresh is needed instead (nothing was changed then).
    bool updateItem(const QString& itemId);

    // The visible list: the repository's filtered items after the status filter.
    const QList<PaymentItem>& visibleItems() const { return m_items.shown(); }
    // Number of the repository's filtered items (before the status filter) at the last refresh.
    int filteredCount() const { return m_items.filteredCount(); }
    QStringList groupCategoryIds() const;

    PaymentListView* view() const { return m_view; }
    PaymentListModel* model() const { return m_model; }
    QComboBox* categoryFilter() const { return m_category; }
    QPushButton* chip(StatusFilter filter) const;
    QLabel* titleLabel() const { return m_title; }
    QLabel* countLabel() const { return m_count; }
    QToolButton* expandButton() const { return m_expand; }
    QWidget* emptyState() const { return m_empty; }
    QLabel* emptyText() const { return m_emptyText; }

    static QString listTitle(StatusFilter filter, bool categorySelected);
    static QString emptyTitle(StatusFilter filter);

Q_SIGNALS:
    void openItemRequested(const QString& itemId);
    void addPaymentRequested();

private:
    QWidget* buildFilters();
    QWidget* buildHeader();
    QWidget* buildEmptyState();
    void rebuildCategories();
    void syncCategorySelection();
    void applyTheme();
    void styleChips();
    // Title, count, expand control and empty state after the list changed.
    void updateHeaderAndEmptyState();
    void onCardTapped(const QString& itemId);
    void onPay(const QString& itemId, const QString& installmentId);

    ThemeProvider& m_theme;
    PaymentRepository& m_repository;
    DashboardListState& m_state;
    DashboardItems m_items;
    QList<QPair<QString, QString>> m_categoryKeys; // id and look of each dropdown entry

    QComboBox* m_category = nullptr;
    QPushButton* m_all = nullptr;
    QPushButton* m_pending = nullptr;
    QPushButton* m_paid = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_count = nullptr;
    QToolButton* m_expand = nullptr;
    PaymentListModel* m_model = nullptr;
    PaymentListDelegate* m_delegate = nullptr;
    PaymentListView* m_view = nullptr;
    QWidget* m_empty = nullptr;
    QLabel* m_emptyIcon = nullptr;
    QLabel* m_emptyText = nullptr;
    QPushButton* m_addButton = nullptr;
};
