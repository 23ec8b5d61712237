/*
 * Hosts the dashboard: a stacked widget shows a progress page while the repository loads, an error
 * page with a retry button after a failed load, or a scroll column of totals, upcoming tiles and
 * the payment list. Repository signals are merged into one redraw per event-loop turn. itemChanged
 * records ids, so a following changed signal updates only those rows and figures, while a changed
 * signal with no itemChanged before it forces a full redraw. m_figures caches the figures behind
 * the upcoming strip and the totals. The multi-select state in m_state drives the header's counts
 * and the bulk archive and delete, and the transfer and refresh actions sync through an optional
 * DashboardSync.
 */
#include "ui/dashboard/dashboard_body.h"

#include "core/theme/theme_provider.h"
#include "core/utils/clock.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "data/repositories/payment_repository.h"
#include "ui/dashboard/dashboard_sync.h"
#include "ui/dashboard/multi_select_header.h"
#include "ui/dashboard/payment_list_section.h"
#include "ui/dashboard/payment_list_view.h"
#include "ui/dashboard/totals_strip.h"
#include "ui/repository_reload.h"
#include "ui/style/icons.h"
#include "ui/style/snack.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/upcoming_section.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

// Default confirmation for the bulk delete, shown as a destructive dialog. setConfirm can replace
// it.
bool askWithDialog(QWidget* parent, const QString& title, const QString& text) {
    ConfirmDialog::Texts texts;
    texts.title = title;
    texts.message = text;
    texts.confirmText = QStringLiteral("Toplu Sil");
    texts.cancelText = QStringLiteral("İptal");
    texts.destructive = true;
    return ConfirmDialog::ask(parent, texts);
}

} // namespace

// buildContent creates m_list and m_upcoming, so the connections to them must come after it.
// refreshNow at the end picks the page to show.
DashboardBody::DashboardBody(ThemeProvider& theme, PaymentRepository& repository, QWidget* parent)
    : QWidget(parent)
    , m_theme(theme)
    , m_repository(repository)
    , m_confirm(askWithDialog) {
    setObjectName(QStringLiteral("dashboardBody"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages);

    m_progressPage = new QWidget(m_pages);
    m_progressPage->setObjectName(QStringLiteral("dashboardProgress"));
    auto* progressLayout = new QVBoxLayout(m_progressPage);
    auto* progress = new QProgressBar(m_progressPage);
    // A 0..0 range makes the bar an indeterminate busy indicator.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedSize(160, 6);
    progressLayout->addWidget(progress, 0, Qt::AlignCenter);
    m_pages->addWidget(m_progressPage);
    m_pages->addWidget(buildLoadError());
    m_pages->addWidget(buildContent());

    m_multiHeader = new MultiSelectHeader(this);
    m_multiHeader->hide();

    // The action works from the window-wide refresh shortcut and from the context menu. The
    // coroutine task that refreshData returns is not awaited.
    m_refreshAction = new QAction(QStringLiteral("Yenile"), this);
    m_refreshAction->setObjectName(QStringLiteral("refreshAction"));
    m_refreshAction->setShortcut(QKeySequence::Refresh);
    m_refreshAction->setShortcutContext(Qt::WindowShortcut);
    m_refreshAction->setIcon(
        Icons::icon(QStringLiteral("refresh"), theme.currentTheme().mutedText));
    addAction(m_refreshAction);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_refreshAction, &QAction::triggered, this, [this] { refreshData(); });

    connect(&m_repository, &PaymentRepository::itemChanged, this, &DashboardBody::onItemChanged);
    connect(&m_repository, &PaymentRepository::changed, this, &DashboardBody::onRepositoryChanged);
    connect(&m_state, &DashboardListState::filterChanged, this, &DashboardBody::refreshList);
    connect(&m_state, &DashboardListState::expansionChanged, this, &DashboardBody::refreshList);
    connect(&m_state, &DashboardListState::selectionChanged, this,
            &DashboardBody::onSelectionChanged);
    connect(m_list, &PaymentListSection::openItemRequested, this,
            &DashboardBody::openItemRequested);
    connect(m_list, &PaymentListSection::addPaymentRequested, this,
            &DashboardBody::addPaymentRequested);
    connect(m_upcoming, &UpcomingSection::itemTapped, this, &DashboardBody::openItemRequested);
    connect(m_multiHeader, &MultiSelectHeader::exitRequested, &m_state,
            &DashboardListState::exitMultiSelectMode);
    // Passes the ids of the repository's currently filtered items to the selection state.
    connect(m_multiHeader, &MultiSelectHeader::selectAllRequested, this, [this] {
        QStringList ids;
        for (const PaymentItem& item : m_repository.filteredItems())
            ids.append(item.id);
        m_state.toggleSelectAll(ids);
    });
    connect(m_multiHeader, &MultiSelectHeader::archiveRequested, this,
            &DashboardBody::archiveSelected);
    connect(m_multiHeader, &MultiSelectHeader::deleteRequested, this,
            &DashboardBody::confirmDeleteSelected);
    refreshNow();
}

DashboardBody::~DashboardBody() = default;

QWidget* DashboardBody::buildContent() {
    m_scroll = new QScrollArea(m_pages);
    m_scroll->setObjectName(QStringLiteral("dashboardScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("dashboardColumn"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(16, 14, 16, 0);
    layout->setSpacing(16);
    m_totals = new TotalsStrip(m_repository, column);
    layout->addWidget(m_totals);
    m_upcoming = new UpcomingSection(m_theme, column);
    layout->addWidget(m_upcoming);
    m_list = new PaymentListSection(m_theme, m_repository, m_state, column);
    layout->addWidget(m_list, 1);
    layout->addSpacing(kEndSpace - layout->spacing());
    m_scroll->setWidget(column);
    return m_scroll;
}

// The error message can be selected with the mouse so it can be copied. Retry reloads and redraws.
QWidget* DashboardBody::buildLoadError() {
    m_errorPage = new QWidget(m_pages);
    m_errorPage->setObjectName(QStringLiteral("dashboardLoadError"));
    auto* layout = new QVBoxLayout(m_errorPage);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    layout->addStretch(1);
    auto* icon = new QLabel(m_errorPage);
    Icons::setGlyph(icon, QStringLiteral("error_outline"), 48);
    icon->setProperty("tint", QStringLiteral("urgent"));
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    auto* title = new QLabel(QStringLiteral("Ödemeler yüklenemedi."), m_errorPage);
    Style::setRole(title, Style::Role::heading);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    m_errorText = new QLabel(m_errorPage);
    m_errorText->setObjectName(QStringLiteral("loadErrorText"));
    m_errorText->setWordWrap(true);
    m_errorText->setAlignment(Qt::AlignCenter);
    m_errorText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Style::setRole(m_errorText, Style::Role::muted);
    layout->addWidget(m_errorText);
    auto* retry = new QPushButton(QStringLiteral("Tekrar Dene"), m_errorPage);
    retry->setObjectName(QStringLiteral("retryLoadButton"));
    retry->setCursor(Qt::PointingHandCursor);
    Style::setRole(retry, Style::Role::primaryButton);
    layout->addWidget(retry, 0, Qt::AlignHCenter);
    layout->addStretch(2);
    connect(retry, &QPushButton::clicked, this, &DashboardBody::retryLoad);
    return m_errorPage;
}

// Drops the connections from any previous sync, then reports the new sync's state at once, so
// listeners do not wait for its first change. A null sync leaves the dashboard without sync.
void DashboardBody::setSync(DashboardSync* sync) {
    if (m_sync)
        disconnect(m_sync, nullptr, this, nullptr);
    m_sync = sync;
    if (!sync)
        return;
    connect(sync, &DashboardSync::changed, this,
            [this] { Q_EMIT syncingChanged(m_sync && m_sync->isSyncing()); });
    Q_EMIT syncingChanged(sync->isSyncing());
}

void DashboardBody::setTransferActions(TransferActions actions) {
    m_transferActions = std::move(actions);
}

void DashboardBody::setConfirm(Confirm confirm) {
    m_confirm = std::move(confirm);
}

bool DashboardBody::isShowingLoadError() const {
    return m_pages->currentWidget() == m_errorPage;
}

bool DashboardBody::isShowingProgress() const {
    return m_pages->currentWidget() == m_progressPage;
}

// The set grows to at most kMaxSinglePlanUpdates + 1 ids. Reaching that size is enough for
// refreshPending to choose a full redraw. The flag marks the next changed signal as already
// covered by these ids.
void DashboardBody::onItemChanged(const QString& itemId) {
    // Past the limit everything is redrawn anyway: a renewal of thousands of plans stops here.
    if (m_changedItems.size() <= kMaxSinglePlanUpdates)
        m_changedItems.insert(itemId);
    m_itemChangeAnnounced = true;
}

// A changed signal with no itemChanged before it cannot be narrowed to rows, so it asks for a full
// redraw. The flag is cleared, so only one changed signal is paired with earlier itemChanged
// calls.
void DashboardBody::onRepositoryChanged() {
    if (m_itemChangeAnnounced)
        m_itemChangeAnnounced = false;
    else
        m_fullRefreshPending = true;
    scheduleRefresh();
}

// The zero-delay timer fires after the current event has been processed. If refreshNow runs first
// it clears m_refreshPending, and the queued call does nothing.
void DashboardBody::scheduleRefresh() {
    // Bulk operations change the repository many times in one go: redraw once.
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_refreshPending)
            refreshPending();
    });
}

// Rows are updated in place only when the list page is already showing and loaded without error,
// with a bounded set of changed ids and no full redraw requested. Everything else goes through
// refreshNow.
void DashboardBody::refreshPending() {
    const bool showingList = m_pages->currentWidget() == m_scroll;
    if (m_fullRefreshPending || !showingList || m_repository.isLoading() ||
        !m_repository.loadError().isEmpty() || m_changedItems.size() > kMaxSinglePlanUpdates) {
        refreshNow();
        return;
    }
    updateChangedItems();
}

// Takes the changed ids and empties the set in one step. If the list cannot update any of the ids
// in place, the method falls back to a full redraw.
void DashboardBody::updateChangedItems() {
    m_refreshPending = false;
    const QSet<QString> ids = std::exchange(m_changedItems, {});
    for (const QString& id : ids) {
        if (!m_list->updateItem(id)) {
            refreshNow();
            return;
        }
    }
    // Another day, filter or category list: every plan's figures change.
    if (!m_figures.update(m_repository.items(), figureScope(), ids))
        m_figures.rebuild(m_repository.items(), figureScope());
    refreshUpcoming();
    showTotals();
    // The selection is as it was (changed rows repaint themselves); its counts may not be.
    m_multiHeader->setCounts(int(m_state.selectedItemIds().size()), m_list->filteredCount());
}

PaymentTotalsCache::Scope DashboardBody::figureScope() const {
    return {m_repository.categories(), m_repository.selectedCategory(), m_repository.searchQuery(),
            Clock::today()};
}

void DashboardBody::refreshUpcoming() {
    m_upcoming->setStrip(m_figures.upcomingStrip(m_repository.items(), UpcomingSection::kMaxTiles));
}

// The count passed to the totals strip is the number of items the list currently shows.
void DashboardBody::showTotals() {
    const int count = int(m_list->visibleItems().size());
    // Changes not taken in yet (a filter redraw in the same turn as a write): the cache is
    // behind, the redraw that is on its way brings it up to date.
    if (m_refreshPending) {
        m_totals->refresh(count);
        return;
    }
    const PaymentTotalsCache::Scope scope = figureScope();
    if (!m_figures.update(m_repository.items(), scope, {}))
        m_figures.rebuild(m_repository.items(), scope);
    m_totals->setTotals(scope.today.year(), m_figures.yearTotals(m_repository.items()), count);
}

// Clears all pending state first, so a queued timer call becomes a no-op. The page is then chosen
// from the load state, and the figures are rebuilt from scratch.
void DashboardBody::refreshNow() {
    m_refreshPending = false;
    m_fullRefreshPending = false;
    m_changedItems.clear();
    if (m_repository.isLoading()) {
        m_pages->setCurrentWidget(m_progressPage);
        return;
    }
    if (!m_repository.loadError().isEmpty()) {
        m_errorText->setText(m_repository.loadError());
        m_pages->setCurrentWidget(m_errorPage);
        return;
    }
    m_pages->setCurrentWidget(m_scroll);
    m_figures.rebuild(m_repository.items(), figureScope());
    refreshUpcoming();
    refreshList();
    onSelectionChanged();
}

void DashboardBody::refreshList() {
    m_list->refresh();
    showTotals();
}

// Counts and repaint are refreshed on every selection change. The height update and the signal run
// only when the mode itself turns on or off.
void DashboardBody::onSelectionChanged() {
    const bool on = m_state.isMultiSelectMode();
    m_multiHeader->setCounts(int(m_state.selectedItemIds().size()), m_list->filteredCount());
    m_list->view()->viewport()->update();
    if (on != m_wasMultiSelect) {
        m_wasMultiSelect = on;
        // Check boxes change the cards' layout.
        m_list->view()->updateHeight();
        Q_EMIT multiSelectModeChanged(on);
    }
}

// Enters multi-select with the first filtered item selected. Does nothing when no item passes the
// filter.
void DashboardBody::enterMultiSelectFromHeader() {
    const QList<PaymentItem> filtered = m_repository.filteredItems();
    if (filtered.isEmpty())
        return;
    m_state.enterMultiSelectMode(filtered.first().id);
}

// The ids and count are taken before leaving multi-select mode. Each archive is a separate
// repository write, and scheduleRefresh merges the resulting signals into one redraw. Ids with no
// matching item are skipped.
void DashboardBody::archiveSelected() {
    if (m_state.selectedItemIds().isEmpty())
        return;
    const QStringList ids = m_state.selectedItemIds();
    const auto count = ids.size();
    m_state.exitMultiSelectMode();
    const DateTime now = Clock::nowUtc();
    for (const QString& id : ids) {
        const std::optional<PaymentItem> item = m_repository.findItem(id);
        if (!item)
            continue;
        PaymentItem archived = item->copyWith(now, std::nullopt, std::nullopt, true);
        try {
            m_repository.updatePaymentItem(archived);
        } catch (const std::exception& error) {
            // Skipped quietly; the message still counts every selected id.
            logDiagnostic(QStringLiteral("Archive error"), errorText(error));
        }
    }
    Snack::show(this, QString::number(count) + QStringLiteral(" ödeme kalemi arşive taşındı."));
}

// The screen may be gone after m_confirm returns, so self is checked. The ids are read again after
// confirmation. Deletions that succeed before a failure stay deleted.
void DashboardBody::confirmDeleteSelected() {
    if (m_state.selectedItemIds().isEmpty())
        return;
    const auto count = m_state.selectedItemIds().size();
    QPointer<DashboardBody> self(this);
    const bool yes = m_confirm(this,
                               QStringLiteral("Seçilen ") + QString::number(count) +
                                   QStringLiteral(" Ödeme Silinsin Mi?"),
                               QStringLiteral("Bu işlem geri alınamaz. Seçilen tüm ödeme kalemleri "
                                              "ve taksitleri silinecektir."));
    if (!yes || !self)
        return;
    const QStringList ids = m_state.selectedItemIds();
    m_state.exitMultiSelectMode();
    for (const QString& id : ids) {
        try {
            m_repository.deletePaymentItem(id);
        } catch (const std::exception& error) {
            // A failed deletion ends the bulk delete without a message.
            logDiagnostic(QStringLiteral("Bulk delete error"), errorText(error));
            return;
        }
    }
    Snack::show(this, QString::number(count) + QStringLiteral(" ödeme kalemi başarıyla silindi."));
}

// Works on a copy, so a default openSettings that emits settingsRequested is added without
// changing the stored actions.
void DashboardBody::showTransferSheet() {
    TransferActions actions = m_transferActions;
    if (!actions.openSettings)
        actions.openSettings = [this] { Q_EMIT settingsRequested(); };
    TransferSheet::showTransferOptionsModal(this, actions);
}

// Without a sync, or when not logged in, shows the transfer sheet instead. After the await, both
// objects may have been destroyed, so both guards are checked before the result is used. An empty
// error message falls back to a generic text.
QCoro::Task<> DashboardBody::onTransferButton() {
    if (!m_sync || !m_sync->isLoggedIn()) {
        showTransferSheet();
        co_return;
    }
    QPointer<DashboardBody> self(this);
    QPointer<DashboardSync> sync(m_sync);
    Snack::show(this, QStringLiteral("Senkronizasyon başlatıldı..."), SnackKind::neutral, 1000);
    const bool ok = co_await sync->syncData();
    if (!self || !sync)
        co_return;
    if (!ok) {
        const QString message = sync->errorMessage();
        Snack::show(this, message.isEmpty() ? QStringLiteral("Senkronizasyon başarısız") : message,
                    SnackKind::errorDark);
        co_return;
    }
    // A failed reload after a good sync is not reported to the user.
    reloadLogged(m_repository);
    Snack::show(this, QStringLiteral("Tüm veriler bulut ile başarıyla eşitlendi!"),
                SnackKind::success);
}

// The fetch runs synchronously and its failure is only logged. A sync follows only if one is set,
// and its result is not checked.
QCoro::Task<> DashboardBody::refreshData() {
    QPointer<DashboardBody> self(this);
    try {
        m_repository.fetchPaymentItems();
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("Refresh error"), errorText(error));
    }
    if (!self || !m_sync)
        co_return;
    QPointer<DashboardSync> sync(m_sync);
    co_await sync->syncData();
}

void DashboardBody::retryLoad() {
    // The repository keeps the message; the error page shows it again.
    reloadLogged(m_repository);
    refreshNow();
}
