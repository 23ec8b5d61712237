#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <vector>

class AddEditPaymentScreen;
class DashboardBody;
class DashboardHeader;
class PaymentDetailScreen;
class PaymentRepository;
class SettingsStore;
class ThemeProvider;
class UpdateBanner;
class QButtonGroup;
class QFrame;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// The main window: five tabs with a navigation rail (800 logical pixels wide or more) or a
// bottom bar (narrower), the add button, the update banner above every tab, and the dashboard
// tab's header. The other tabs' screens are built the first time their tab is opened, from the
// factory given with setTabFactory, so the first frame holds only the dashboard.
class HomeDashboardScreen : public QWidget {
    Q_OBJECT

public:
    enum Tab { dashboardTab = 0, calendarTab, analyticsTab, historyTab, settingsTab };
    static constexpr int kTabCount = 5;
    static constexpr int kWideLayoutMinWidth = 800;

    HomeDashboardScreen(ThemeProvider& theme, PaymentRepository& repository,
                        SettingsStore& settings, QWidget* parent = nullptr);

    static QString tabLabel(int index);

    int selectedTabIndex() const { return m_selectedTab; }
    void setSelectedTabIndex(int index);
    bool isWideLayout() const { return m_wide; }

    // Builds a tab's screen when the tab is next opened (at once for the open tab), replacing
    // what the tab shows. Not for the dashboard tab.
    using TabFactory = std::function<QWidget*()>;
    void setTabFactory(int index, TabFactory factory);
    // Replaces the contents of a tab now (for the dashboard tab: the body under its header).
    // Takes ownership; the contents live as long as the screen, side by side.
    void setTabContent(int index, QWidget* content);
    // The tab's screen, built now if it was not yet.
    QWidget* tabContent(int index);

    DashboardHeader* header() const { return m_header; }
    // The dashboard tab's body: totals, upcoming strip, grouped list, multi-select.
    DashboardBody* dashboardBody() const { return m_body; }
    UpdateBanner* updateBanner() const { return m_banner; }
    // The add button of the current layout (rail button when wide, floating button when narrow).
    QToolButton* railAddButton() const { return m_railAdd; }
    QToolButton* floatingAddButton() const { return m_fab; }

    // Opens the help screen on top of this one.
    void openHelp();
    // Opens the add form on top of this one (the add buttons do).
    AddEditPaymentScreen* openAddPayment();
    // Opens the detail screen of a loaded item on top of this one; null when it is not loaded.
    PaymentDetailScreen* openPaymentDetail(const QString& itemId);

Q_SIGNALS:
    void addPaymentRequested();
    // A tap on a plan of the dashboard: the detail screen of that item.
    void openItemRequested(const QString& itemId);
    void selectedTabChanged(int index);
    // After the first frame, once the agreement is accepted: the moment to start the update
    // check.
    void firstFrameShown();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    QWidget* buildRail();
    QWidget* buildBottomBar();
    QWidget* placeholderPage(int index);
    void buildTab(int index);
    QWidget* buildDashboardTab();
    void refreshDashboardBody();
    void updateLayout();
    void placeFab();
    void applyTheme();
    void onFirstFrame();

    ThemeProvider& m_theme;
    PaymentRepository& m_repository;
    SettingsStore& m_settings;

    int m_selectedTab = dashboardTab;
    bool m_wide = true;
    bool m_firstFrameSeen = false;

    QWidget* m_rail = nullptr;
    QFrame* m_railDivider = nullptr;
    QWidget* m_bottomBar = nullptr;
    QFrame* m_bottomDivider = nullptr;
    QWidget* m_contentArea = nullptr;
    UpdateBanner* m_banner = nullptr;
    QStackedWidget* m_tabs = nullptr;
    DashboardHeader* m_header = nullptr;
    DashboardBody* m_body = nullptr;
    QStackedWidget* m_dashboardBody = nullptr;
    QWidget* m_loadingPage = nullptr;
    QWidget* m_bodyContent = nullptr;
    QToolButton* m_railAdd = nullptr;
    QToolButton* m_fab = nullptr;
    QButtonGroup* m_railGroup = nullptr;
    QButtonGroup* m_barGroup = nullptr;
    QList<QToolButton*> m_navButtons;
    std::vector<TabFactory> m_tabFactories; // set while the tab is not built
};
