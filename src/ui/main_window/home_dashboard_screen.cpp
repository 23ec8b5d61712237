/*
 * Lays out the main screen as a navigation rail or a bottom bar beside a content column that holds
 * the update banner and a stack of five tab pages, and picks rail or bar from the width. The
 * dashboard page is built at once. Every other page starts as an empty slot, and its factory
 * builds the screen through buildTab and setTabContent the first time the tab is needed, then is
 * cleared. Both button groups, the shortcuts and the dashboard's header and body all lead into
 * setSelectedTabIndex or the add/open signals, which the screen also handles itself. The add
 * button floats over the content area and is placed by hand after resizes, layout requests and
 * shows.
 */
#include "ui/main_window/home_dashboard_screen.h"

#include "core/theme/theme_provider.h"
#include "data/repositories/payment_repository.h"
#include "ui/analytics/analytics_screen.h"
#include "ui/calendar/calendar_timeline_screen.h"
#include "ui/dashboard/dashboard_body.h"
#include "ui/dashboard/dashboard_header.h"
#include "ui/dashboard/multi_select_header.h"
#include "ui/help/help_and_eula_screen.h"
#include "ui/payment/history/history_archive_screen.h"
#include "ui/payment/payment_navigation.h"
#include "ui/style/icons.h"
#include "ui/style/snack.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/eula_dialog.h"
#include "ui/widgets/screen_header.h"
#include "ui/widgets/screen_stack.h"
#include "ui/widgets/update_banner.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QProgressBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Label and icon name per tab, in the order of the Tab enum, so one index is at once a tab, a
// button-group id and a page position in m_tabs.
struct TabInfo {
    const char* label;
    const char* icon;
};

const TabInfo kTabs[HomeDashboardScreen::kTabCount] = {
    {"Özet", "dashboard"},     {"Takvim", "calendar_month"}, {"Analiz", "pie_chart"},
    {"Geçmiş", "inventory_2"}, {"Ayarlar", "settings"},
};

// A line one pixel thick across its layout; vertical ones sit beside the rail, horizontal ones
// under headers and above the bottom bar.
QFrame* divider(QWidget* parent, bool vertical) {
    auto* line = new QFrame(parent);
    line->setProperty("vertical", vertical);
    Style::setRole(line, Style::Role::divider);
    if (vertical)
        line->setFixedWidth(1);
    else
        line->setFixedHeight(1);
    return line;
}

// Shared by rail and bar; the bar renames its copies to barItem%1, so object names stay distinct
// between the two.
QToolButton* navButton(int index, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("navItem%1").arg(index));
    button->setText(QString::fromUtf8(kTabs[index].label));
    button->setCheckable(true);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(24, 24));
    button->setCursor(Qt::PointingHandCursor);
    Style::setRole(button, Style::Role::navItem);
    return button;
}

// Used for both the rail's add button (56 px, icon 28) and the floating one (48 px, icon 24);
// callers set the object names and connect the clicks.
QToolButton* addButton(QWidget* parent, int size, int iconSize) {
    auto* button = new QToolButton(parent);
    button->setFixedSize(size, size);
    button->setIconSize(QSize(iconSize, iconSize));
    button->setCursor(Qt::PointingHandCursor);
    button->setAccessibleName(QStringLiteral("Yeni Ödeme Ekle"));
    Style::setRole(button, Style::Role::fab);
    Snack::keepClear(button);
    return button;
}

} // namespace

HomeDashboardScreen::HomeDashboardScreen(ThemeProvider& theme, PaymentRepository& repository,
                                         SettingsStore& settings, QWidget* parent)
    : QWidget(parent)
    , m_theme(theme)
    , m_repository(repository)
    , m_settings(settings) {
    setObjectName(QStringLiteral("homeDashboardScreen"));
    setAttribute(Qt::WA_StyledBackground);
    Style::setRole(this, Style::Role::page);

    // A row of rail, rail divider and content column, with zero margins and spacing so the pages
    // reach the window edges.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The groups must exist before buildRail and buildBottomBar, because those add their buttons
    // to them with the tab index as id.
    m_railGroup = new QButtonGroup(this);
    m_barGroup = new QButtonGroup(this);
    m_rail = buildRail();
    m_railDivider = divider(this, true);
    row->addWidget(m_rail);
    row->addWidget(m_railDivider);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_banner = new UpdateBanner(this);
    column->addWidget(m_banner);
    m_contentArea = new QWidget(this);
    Snack::markHost(m_contentArea);
    auto* contentLayout = new QVBoxLayout(m_contentArea);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QStackedWidget(m_contentArea);
    m_tabs->setObjectName(QStringLiteral("tabPages"));
    contentLayout->addWidget(m_tabs);
    // The dashboard page is added first, so it sits at position 0, matching dashboardTab.
    m_tabs->addWidget(buildDashboardTab());
    // The other tabs are built when first opened; until then an empty slot holds their place.
    m_tabFactories.resize(kTabCount);
    // Slots 1 to 4 get an empty widget and a factory for a generic header page. The setTabFactory
    // calls below replace that factory for history, calendar and analytics, which leaves settings
    // on the generic page. None of them runs yet, because the selected tab is still the dashboard.
    for (int index = 1; index < kTabCount; ++index) {
        m_tabs->addWidget(new QWidget(m_tabs));
        m_tabFactories[index] = [this, index] { return placeholderPage(index); };
    }
    setTabFactory(historyTab, [this] { return new HistoryArchiveScreen(m_repository, m_tabs); });
    // The analytics tab loads its chart module only when first opened.
    setTabFactory(calendarTab,
                  [this] { return new CalendarTimelineScreen(m_repository, m_theme, m_tabs); });
    setTabFactory(analyticsTab, [this] {
        return new AnalyticsScreen(m_repository, m_theme, m_settings, m_tabs);
    });
    column->addWidget(m_contentArea, 1);
    m_bottomDivider = divider(this, false);
    column->addWidget(m_bottomDivider);
    m_bottomBar = buildBottomBar();
    column->addWidget(m_bottomBar);
    row->addLayout(column, 1);

    // The floating button is a child of the content area but belongs to no layout, so placeFab
    // positions it over the pages.
    m_fab = addButton(m_contentArea, 48, 24);
    m_fab->setObjectName(QStringLiteral("floatingAddButton"));
    m_fab->setToolTip(QStringLiteral("Yeni Ödeme Ekle"));
    // The add buttons, the body and Ctrl+N only emit addPaymentRequested; this single connection
    // opens the form, so outside listeners of the signal see every request.
    connect(m_fab, &QToolButton::clicked, this, &HomeDashboardScreen::addPaymentRequested);
    connect(this, &HomeDashboardScreen::addPaymentRequested, this,
            &HomeDashboardScreen::openAddPayment);

    // Clicks in either button group carry the tab index as their id.
    connect(m_railGroup, &QButtonGroup::idClicked, this, &HomeDashboardScreen::setSelectedTabIndex);
    connect(m_barGroup, &QButtonGroup::idClicked, this, &HomeDashboardScreen::setSelectedTabIndex);
    connect(m_header, &DashboardHeader::helpRequested, this, &HomeDashboardScreen::openHelp);
    connect(m_header, &DashboardHeader::transferRequested, m_body,
            [this] { m_body->onTransferButton(); });
    connect(m_header, &DashboardHeader::multiSelectRequested, m_body,
            &DashboardBody::enterMultiSelectFromHeader);
    // In multi-select mode the normal header is hidden and the body's multi-select header is shown
    // in its place; both sit in the dashboard page's layout.
    connect(m_body, &DashboardBody::multiSelectModeChanged, this, [this](bool on) {
        m_header->setVisible(!on);
        m_body->multiSelectHeader()->setVisible(on);
    });
    connect(m_body, &DashboardBody::syncingChanged, m_header, &DashboardHeader::setSyncing);
    // Item taps are re-emitted as this screen's signal and then handled by the next connection,
    // which opens the detail screen.
    connect(m_body, &DashboardBody::openItemRequested, this,
            &HomeDashboardScreen::openItemRequested);
    connect(this, &HomeDashboardScreen::openItemRequested, this,
            [this](const QString& itemId) { openPaymentDetail(itemId); });
    connect(m_body, &DashboardBody::addPaymentRequested, this,
            &HomeDashboardScreen::addPaymentRequested);
    connect(m_body, &DashboardBody::settingsRequested, this,
            [this] { setSelectedTabIndex(settingsTab); });
    connect(&m_theme, &ThemeProvider::changed, this, &HomeDashboardScreen::applyTheme);
    connect(&m_repository, &PaymentRepository::changed, this,
            &HomeDashboardScreen::refreshDashboardBody);

    // Desktop habits: Ctrl+F searches the dashboard, Ctrl+N adds a payment. Shortcuts of a
    // hidden screen do not fire, so a screen pushed on top keeps its own keys.
    auto* find = new QShortcut(QKeySequence::Find, this);
    // The search box lives in the dashboard header, so the dashboard tab is selected before the
    // search opens.
    connect(find, &QShortcut::activated, this, [this] {
        setSelectedTabIndex(dashboardTab);
        m_header->openSearch();
    });
    auto* add = new QShortcut(QKeySequence::New, this);
    connect(add, &QShortcut::activated, this, &HomeDashboardScreen::addPaymentRequested);

    // These run last because each needs widgets built above: icons for the add and nav buttons,
    // the checked button, the loading-or-body page, and rail-or-bar visibility.
    applyTheme();
    setSelectedTabIndex(dashboardTab);
    refreshDashboardBody();
    updateLayout();
}

QString HomeDashboardScreen::tabLabel(int index) {
    return QString::fromUtf8(kTabs[index].label);
}

QWidget* HomeDashboardScreen::buildRail() {
    auto* rail = new QWidget(this);
    rail->setObjectName(QStringLiteral("navigationRail"));
    rail->setAttribute(Qt::WA_StyledBackground);
    Style::setRole(rail, Style::Role::navRail);
    // A fixed 88 px column: the add button on top, then one 68×60 nav button per tab, with a
    // stretch below that keeps them at the top.
    rail->setFixedWidth(88);
    auto* layout = new QVBoxLayout(rail);
    layout->setContentsMargins(10, 14, 10, 14);
    layout->setSpacing(10);
    m_railAdd = addButton(rail, 56, 28);
    m_railAdd->setObjectName(QStringLiteral("railAddButton"));
    connect(m_railAdd, &QToolButton::clicked, this, &HomeDashboardScreen::addPaymentRequested);
    layout->addWidget(m_railAdd, 0, Qt::AlignHCenter);
    layout->addSpacing(14);
    for (int index = 0; index < kTabCount; ++index) {
        QToolButton* button = navButton(index, rail);
        button->setFixedSize(68, 60);
        // Each button is registered in the rail group with its tab index as id, which
        // setSelectedTabIndex and applyTheme rely on.
        m_railGroup->addButton(button, index);
        m_navButtons.append(button);
        layout->addWidget(button, 0, Qt::AlignHCenter);
    }
    layout->addStretch(1);
    return rail;
}

QWidget* HomeDashboardScreen::buildBottomBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("bottomNavigationBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    Style::setRole(bar, Style::Role::navBar);
    // The height is the theme's bar height plus the 3 px top and bottom margins set below. It is
    // read only here, so a later theme change leaves the height as it is.
    bar->setFixedHeight(m_theme.currentTheme().navigationBarHeight + 6);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->setSpacing(4);
    for (int index = 0; index < kTabCount; ++index) {
        QToolButton* button = navButton(index, bar);
        button->setObjectName(QStringLiteral("barItem%1").arg(index));
        button->setMinimumWidth(56);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_barGroup->addButton(button, index);
        // m_navButtons ends up with the five rail buttons followed by the five bar buttons, and
        // applyTheme walks all ten.
        m_navButtons.append(button);
        layout->addWidget(button);
    }
    return bar;
}

QWidget* HomeDashboardScreen::buildDashboardTab() {
    auto* page = new QWidget(m_tabs);
    page->setObjectName(QStringLiteral("dashboardTab"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = new DashboardHeader(m_theme, m_repository, page);
    layout->addWidget(m_header);
    // The body is made inside its stack: moving it there later would restyle all of it again.
    m_dashboardBody = new QStackedWidget(page);
    m_body = new DashboardBody(m_theme, m_repository, m_dashboardBody);
    layout->addWidget(m_body->multiSelectHeader());
    layout->addWidget(divider(page, false));

    // A busy page shown while the repository loads; the 0..0 range makes the progress bar an
    // indeterminate animation.
    m_loadingPage = new QWidget(m_dashboardBody);
    m_loadingPage->setObjectName(QStringLiteral("loadingIndicator"));
    auto* loadingLayout = new QVBoxLayout(m_loadingPage);
    auto* progress = new QProgressBar(m_loadingPage);
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedSize(160, 6);
    loadingLayout->addWidget(progress, 0, Qt::AlignCenter);
    // The loading page sits at index 0 and the body at 1; m_bodyContent tracks which widget is the
    // body, so setTabContent can swap it.
    m_bodyContent = m_body;
    m_dashboardBody->addWidget(m_loadingPage);
    m_dashboardBody->addWidget(m_bodyContent);
    layout->addWidget(m_dashboardBody, 1);
    return page;
}

// The generic page for a tab without a screen of its own: the shared tab header with the tab's
// label, a divider and empty space.
QWidget* HomeDashboardScreen::placeholderPage(int index) {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tabPlaceholder%1").arg(index));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeTabHeader(tabLabel(index), page));
    layout->addWidget(divider(page, false));
    layout->addStretch(1);
    return page;
}

void HomeDashboardScreen::setTabContent(int index, QWidget* content) {
    // Out-of-range indexes and null content are ignored.
    if (index < 0 || index >= kTabCount || !content)
        return;
    if (index == dashboardTab) {
        // For the dashboard only the body inside m_dashboardBody is swapped, keeping the header
        // and the loading page. The old body is deleted later, and refreshDashboardBody shows
        // either the new body or the loading page.
        m_dashboardBody->removeWidget(m_bodyContent);
        m_bodyContent->deleteLater();
        m_bodyContent = content;
        m_dashboardBody->addWidget(content);
        refreshDashboardBody();
        return;
    }
    // Clearing the factory here keeps a later buildTab from replacing this content.
    m_tabFactories[index] = nullptr;
    QWidget* old = m_tabs->widget(index);
    // Inserting at the index pushes the old page to index+1, so removing it leaves the new page at
    // the tab's position. The removal can move the stack's current page, so the selected tab is
    // set again afterwards.
    m_tabs->insertWidget(index, content);
    m_tabs->removeWidget(old);
    old->deleteLater();
    m_tabs->setCurrentIndex(m_selectedTab);
}

void HomeDashboardScreen::setTabFactory(int index, TabFactory factory) {
    // The dashboard tab (index 0) and out-of-range indexes are refused. If the tab is open now it
    // is built at once; otherwise the factory waits for setSelectedTabIndex or tabContent.
    if (index <= dashboardTab || index >= kTabCount || !factory)
        return;
    m_tabFactories[index] = std::move(factory);
    if (index == m_selectedTab)
        buildTab(index);
}

void HomeDashboardScreen::buildTab(int index) {
    if (index <= dashboardTab || index >= kTabCount || !m_tabFactories[index])
        return;
    // The factory is taken out before it runs, so any call back into buildTab during construction
    // finds no factory and returns instead of building the tab twice.
    const TabFactory factory = std::exchange(m_tabFactories[index], nullptr);
    setTabContent(index, factory());
}

QWidget* HomeDashboardScreen::tabContent(int index) {
    // For the dashboard this returns the body, not the page that also holds the header.
    if (index == dashboardTab)
        return m_bodyContent;
    buildTab(index);
    return m_tabs->widget(index);
}

void HomeDashboardScreen::setSelectedTabIndex(int index) {
    if (index < 0 || index >= kTabCount)
        return;
    // Selecting the tab that is already open still builds, shows and checks it, but emits no
    // signal.
    const bool changed = index != m_selectedTab;
    m_selectedTab = index;
    // The tab is built before the stack switches, so a lazy tab is first seen as its screen rather
    // than the empty slot.
    buildTab(index);
    m_tabs->setCurrentIndex(index);
    // Both groups are updated so that rail and bar agree whichever was clicked; QButtonGroup is
    // exclusive by default, so checking a button unchecks the previous one.
    if (auto* button = m_railGroup->button(index))
        button->setChecked(true);
    if (auto* button = m_barGroup->button(index))
        button->setChecked(true);
    // The layout is updated because the floating button shows only on the dashboard tab.
    updateLayout();
    if (changed)
        Q_EMIT selectedTabChanged(index);
}

void HomeDashboardScreen::refreshDashboardBody() {
    // Runs on every repository change as well as at startup, and after a body swap.
    m_dashboardBody->setCurrentWidget(m_repository.isLoading() ? m_loadingPage : m_bodyContent);
}

void HomeDashboardScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateLayout();
}

void HomeDashboardScreen::updateLayout() {
    // A width of 800 or more gives the rail. At 799 the bottom bar shows instead, and the floating
    // button shows only on the dashboard tab, because the rail carries its own add button.
    m_wide = width() >= kWideLayoutMinWidth;
    m_rail->setVisible(m_wide);
    m_railDivider->setVisible(m_wide);
    m_bottomBar->setVisible(!m_wide);
    m_bottomDivider->setVisible(!m_wide);
    m_fab->setVisible(!m_wide && m_selectedTab == dashboardTab);
    placeFab();
}

void HomeDashboardScreen::placeFab() {
    // Bottom-right of the content area with a 16 px margin: in a 400×600 area a 48 px button goes
    // to (336, 536). raise keeps it above the tab pages, which are sibling widgets created
    // earlier.
    constexpr int margin = 16;
    m_fab->move(m_contentArea->width() - m_fab->width() - margin,
                m_contentArea->height() - m_fab->height() - margin);
    m_fab->raise();
}

void HomeDashboardScreen::applyTheme() {
    // Icons are made from the current colours, so they are rebuilt on each theme change; the plus
    // icon uses the on-primary colour of the add buttons.
    const AppTheme theme = m_theme.currentTheme();
    const QIcon plus = Icons::icon(QStringLiteral("add"), theme.onPrimary);
    m_railAdd->setIcon(plus);
    m_fab->setIcon(plus);
    for (QToolButton* button : std::as_const(m_navButtons)) {
        // Each nav button is in exactly one group, and id returns -1 for a button outside the
        // group. A bar button therefore falls through to its bar id: rail id -1, then bar id 2 for
        // the third tab.
        const int index =
            m_railGroup->id(button) >= 0 ? m_railGroup->id(button) : m_barGroup->id(button);
        button->setIcon(Icons::icon(QString::fromLatin1(kTabs[index].icon), theme.mutedText,
                                    theme.navigationSelectedForeground));
    }
}

bool HomeDashboardScreen::event(QEvent* event) {
    // The base handling runs first, so the paint or layout work is done before the checks below.
    const bool result = QWidget::event(event);
    // Only the first paint schedules onFirstFrame, and the zero-delay timer defers it until
    // control returns to the event loop after this paint.
    if (event->type() == QEvent::Paint && !m_firstFrameSeen) {
        m_firstFrameSeen = true;
        // Run once the frame being painted is on screen.
        QTimer::singleShot(0, this, &HomeDashboardScreen::onFirstFrame);
    }
    // A layout request or a show can change the content area's size without a resize of this
    // widget, and the floating button follows no layout, so it is placed again.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
        placeFab();
    return result;
}

void HomeDashboardScreen::onFirstFrame() {
    // The update check waits for the agreement, so its dialog never covers it.
    if (EulaDialog* agreement = EulaDialog::checkAndShow(this, m_settings)) {
        // firstFrameShown waits until the agreement is accepted; a null result from checkAndShow
        // means there is nothing to wait for, so the signal goes out at once.
        connect(agreement, &QDialog::accepted, this, &HomeDashboardScreen::firstFrameShown);
        return;
    }
    Q_EMIT firstFrameShown();
}

void HomeDashboardScreen::openHelp() {
    auto* help = new HelpAndEulaScreen;
    // Pushed onto the nearest screen stack when there is one.
    if (auto* stack = ScreenStack::of(this)) {
        stack->push(help);
        return;
    }
    // Not inside the window's screen stack (a test or a bare window): a window of its own.
    help->setAttribute(Qt::WA_DeleteOnClose);
    help->resize(size());
    help->show();
}

AddEditPaymentScreen* HomeDashboardScreen::openAddPayment() {
    return openAddPaymentScreen(this, m_repository);
}

PaymentDetailScreen* HomeDashboardScreen::openPaymentDetail(const QString& itemId) {
    // Only an item the repository finds is opened; otherwise nothing is pushed and null is
    // returned.
    const std::optional<PaymentItem> item = m_repository.findItem(itemId);
    if (!item)
        return nullptr;
    return openPaymentDetailScreen(this, m_repository, *item);
}
