#pragma once

#include "data/repositories/payment_totals_cache.h"
#include "ui/dashboard/dashboard_list_state.h"
#include "ui/transfer/transfer_sheet.h"

#include <QCoroTask>
#include <QDate>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

class DashboardSync;
class MultiSelectHeader;
class PaymentListSection;
class PaymentRepository;
class ThemeProvider;
class TotalsStrip;
class UpcomingSection;
class QAction;
class QLabel;
class QScrollArea;
class QStackedWidget;

// The dashboard tab under its header: one scrolling column with this year's totals, the
// upcoming strip and the grouped list, a progress indicator while the repository loads and its
// load error with a retry. Holds the list state (status filter, expanded groups, multi-select)
// and the bulk actions. Repository changes are gathered and redrawn once per event-loop turn:
// after writes that touched single plans only those plans' rows, the totals and the upcoming
// strip are brought up to date, their figures worked out again for those plans alone (kept per
// plan in a PaymentTotalsCache); any other change redraws all.
class DashboardBody : public QWidget {
    Q_OBJECT

public:
    static constexpr int kEndSpace = 68;

    // Asks a yes/no question; true for yes.
    using Confirm = std::function<bool(QWidget* parent, const QString& title, const QString& text)>;

    DashboardBody(ThemeProvider& theme, PaymentRepository& repository, QWidget* parent = nullptr);
    ~DashboardBody() override;

    // Optional: the cloud account and the sync. Without it nobody is logged in.
    void setSync(DashboardSync* sync);
    // The entries of the transfer sheet; openSettings defaults to settingsRequested().
    void setTransferActions(TransferActions actions);
    // The question of the bulk delete (ConfirmDialog unless replaced).
    void setConfirm(Confirm confirm);

    DashboardListState& state() { return m_state; }
    TotalsStrip* totals() const { return m_totals; }
    UpcomingSection* upcoming() const { return m_upcoming; }
    PaymentListSection* listSection() const { return m_list; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // The header shown in place of the normal one while multi-select mode is on.
    MultiSelectHeader* multiSelectHeader() const { return m_multiHeader; }
    QAction* refreshAction() const { return m_refreshAction; }
    bool isShowingLoadError() const;
    bool isShowingProgress() const;

    // Redraws from the repository at once (normally done once per event-loop turn).
    void refreshNow();
    // More plans changed in one turn than this are redrawn as a whole.
    static constexpr int kMaxSinglePlanUpdates = 16;

    // The header's "Çoklu Seçim": selects the first item of the filtered list.
    void enterMultiSelectFromHeader();
    void archiveSelected();
    void confirmDeleteSelected();
    // The transfer and sync button: the transfer sheet, or a sync when logged in.
    QCoro::Task<> onTransferButton();
    // The refresh action (F5): reload the items, then sync; the result is not shown.
    QCoro::Task<> refreshData();

Q_SIGNALS:
    void openItemRequested(const QString& itemId);
    void addPaymentRequested();
    void settingsRequested();
    void multiSelectModeChanged(bool on);
    void syncingChanged(bool syncing);

private:
    QWidget* buildContent();
    QWidget* buildLoadError();
    void onItemChanged(const QString& itemId);
    void onRepositoryChanged();
    void scheduleRefresh();
    void refreshPending();
    void updateChangedItems();
    void refreshUpcoming();
    void refreshList();
    void showTotals();
    PaymentTotalsCache::Scope figureScope() const;
    void onSelectionChanged();
    void retryLoad();
    void showTransferSheet();

    ThemeProvider& m_theme;
    PaymentRepository& m_repository;
    DashboardListState m_state;
    QPointer<DashboardSync> m_sync;
    TransferActions m_transferActions;
    Confirm m_confirm;
    bool m_refreshPending = false;
    // Plans changed one by one since the last redraw, and whether anything else changed.
    QSet<QString> m_changedItems;
    bool m_fullRefreshPending = false;
    // An itemChanged() came; the changed() that follows it belongs to it.
    bool m_itemChangeAnnounced = false;
    bool m_wasMultiSelect = false;
    // This year's totals and the upcoming strip, per plan.
    PaymentTotalsCache m_figures;

    QStackedWidget* m_pages = nullptr;
    QWidget* m_progressPage = nullptr;
    QWidget* m_errorPage = nullptr;
    QLabel* m_errorText = nullptr;
    QScrollArea* m_scroll = nullptr;
    TotalsStrip* m_totals = nullptr;
    UpcomingSection* m_upcoming = nullptr;
    PaymentListSection* m_list = nullptr;
    MultiSelectHeader* m_multiHeader = nullptr;
    QAction* m_refreshAction = nullptr;
};
