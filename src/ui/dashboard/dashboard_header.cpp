/*
 * Builds the dashboard's title bar. A stacked title area swaps the title row (icon, elided title,
 * sync spinner) for the search field, and five tool buttons follow it. Search text goes from the
 * field into the repository on each edit. Closing the search empties the field without a second
 * write and then clears the query once. The sort menu is refilled from the repository's current
 * order each time it is about to show, with one clickable row per sort entry. Clicks on
 * multi-select, transfer and help become signals, and the header colour is applied again to the
 * search field and spinner on every theme change.
 */
#include "ui/dashboard/dashboard_header.h"

#include "core/theme/theme_provider.h"
#include "ui/style/colors.h"
#include "ui/style/icons.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/screen_header.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// One line, cut with an ellipsis when the header is narrow.
class ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;
    // Lets the layout squeeze the title down to 40 pixels wide, so a narrow header cuts the title
    // short instead of pushing the buttons out; the height stays QLabel's own.
    QSize minimumSizeHint() const override { return {40, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        // Elides to the label's current width on every paint, so a resize moves the ellipsis with
        // no extra bookkeeping.
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, width());
        painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, shown);
    }
};

// A small turning arc in the header's colour.
class Spinner : public QWidget {
public:
    explicit Spinner(QWidget* parent)
        : QWidget(parent) {
        setFixedSize(16, 16);
        // Each 50 ms tick advances the arc 30 degrees, so a full turn takes 12 ticks (600 ms); the
        // modulo keeps the angle within 0 to 330.
        m_timer.setInterval(50);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + 30) % 360;
            update();
        });
    }
    void setRunning(bool running) {
        setVisible(running);
        // Visibility and the timer switch together, so a hidden spinner never repaints;
        // isSyncIndicatorShown reads that visibility.
        running ? m_timer.start() : m_timer.stop();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(palette().color(QPalette::WindowText), 2);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // QPainter angles are in sixteenths of a degree and run counter-clockwise, so negating
        // m_angle turns the 270-degree arc clockwise; the 2-pixel inset keeps the 2-pixel
        // round-capped pen inside the 16x16 widget.
        painter.drawArc(rect().adjusted(2, 2, -2, -2), -m_angle * 16, 270 * 16);
    }

private:
    QTimer m_timer;
    int m_angle = 0;
};

// A row of the sort menu; clicking it triggers its action.
class SortRow : public QWidget {
public:
    SortRow(QWidgetAction* action, QWidget* parent)
        : QWidget(parent)
        , m_action(action) {
        // Hover and styled-background attributes let a style sheet paint the row's hover state
        // inside the menu.
        setAttribute(Qt::WA_Hover);
        setAttribute(Qt::WA_StyledBackground);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Fires only when the release lands inside the row, so pressing and then dragging out
        // cancels the choice.
        if (rect().contains(event->position().toPoint()))
            m_action->trigger();
    }

private:
    QWidgetAction* m_action;
};

} // namespace

const QList<DashboardHeader::SortEntry>& DashboardHeader::sortEntries() {
    // Built on the first call and shared afterwards; this order is the order of the sort menu's
    // rows.
    static const QList<SortEntry> entries{
        {QStringLiteral("Ödemesi Yaklaşanlar"), QStringLiteral("schedule"), SortOrder::upcoming},
        {QStringLiteral("Son Ödenenler"), QStringLiteral("check_circle"), SortOrder::recentlyPaid},
        {QStringLiteral("Durdurulanlar"), QStringLiteral("pause_circle"), SortOrder::stopped},
        {QStringLiteral("Yeni Tarih"), QStringLiteral("arrow_downward"), SortOrder::newest},
        {QStringLiteral("Eski Tarih"), QStringLiteral("arrow_upward"), SortOrder::oldest},
    };
    return entries;
}

DashboardHeader::DashboardHeader(ThemeProvider& theme, PaymentRepository& repository,
                                 QWidget* parent)
    : QWidget(parent)
    , m_theme(theme)
    , m_repository(repository) {
    setObjectName(QStringLiteral("dashboardHeader"));
    setAttribute(Qt::WA_StyledBackground);
    Style::setRole(this, Style::Role::appHeader);
    setFixedHeight(60);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 8, 0);
    layout->setSpacing(2);

    // Page 0 is the title row and page 1 the search field; closeSearch depends on index 0 being
    // the title row.
    m_titleArea = new QStackedWidget(this);
    auto* titleRow = new QWidget(m_titleArea);
    auto* titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(10);
    m_titleIcon = Icons::label(QStringLiteral("event"), 24, titleRow);
    auto* title = new ElidedLabel(QStringLiteral("Kavrel"), titleRow);
    title->setObjectName(QStringLiteral("headerTitle"));
    Style::setRole(title, Style::Role::title);
    m_spinner = new Spinner(titleRow);
    m_spinner->setObjectName(QStringLiteral("syncIndicator"));
    m_spinner->hide();
    titleLayout->addWidget(m_titleIcon);
    titleLayout->addWidget(title);
    titleLayout->addWidget(m_spinner);
    titleLayout->addStretch(1);
    m_titleArea->addWidget(titleRow);

    m_search = new QLineEdit(m_titleArea);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setPlaceholderText(QStringLiteral("Ödeme veya kategori ara..."));
    m_search->setAccessibleName(QStringLiteral("Ödeme veya kategori ara"));
    m_search->setFrame(false);
    Style::setRole(m_search, Style::Role::headerSearch);
    m_titleArea->addWidget(m_search);
    layout->addWidget(m_titleArea, 1);

    m_searchButton = makeHeaderButton(QStringLiteral("search"), QStringLiteral("Ara"), this);
    m_searchButton->setObjectName(QStringLiteral("searchButton"));
    m_sortButton = makeHeaderButton(QStringLiteral("sort"), QStringLiteral("Sırala"), this);
    m_sortButton->setObjectName(QStringLiteral("sortButton"));
    // With InstantPopup any click on the button opens the menu, and the aboutToShow connection
    // below fills it.
    m_sortMenu = new QMenu(m_sortButton);
    m_sortMenu->setObjectName(QStringLiteral("sortMenu"));
    m_sortButton->setMenu(m_sortMenu);
    m_sortButton->setPopupMode(QToolButton::InstantPopup);
    auto* multiSelect =
        makeHeaderButton(QStringLiteral("checklist"), QStringLiteral("Çoklu Seçim"), this);
    multiSelect->setObjectName(QStringLiteral("multiSelectButton"));
    auto* transfer = makeHeaderButton(QStringLiteral("sync_alt"),
                                      QStringLiteral("Cihazlar Arası Aktarım & Yedek"), this);
    transfer->setObjectName(QStringLiteral("transferButton"));
    auto* help =
        makeHeaderButton(QStringLiteral("help_outline"), QStringLiteral("Yardım & Sözleşme"), this);
    help->setObjectName(QStringLiteral("helpButton"));
    for (QToolButton* button : {m_searchButton, m_sortButton, multiSelect, transfer, help})
        layout->addWidget(button);

    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_repository.setSearchQuery(text); });
    // Escape in the field closes the search and shows every plan again.
    auto* leaveSearch = new QShortcut(QKeySequence(Qt::Key_Escape), m_search);
    leaveSearch->setContext(Qt::WidgetShortcut);
    connect(leaveSearch, &QShortcut::activated, this, [this] {
        closeSearch();
        m_searchButton->setFocus();
    });
    connect(m_searchButton, &QToolButton::clicked, this, [this] {
        if (m_searchOpen)
            closeSearch();
        else
            openSearch();
    });
    // Filled only when it opens, so the check mark always follows the repository's current order,
    // even when that order was changed somewhere else.
    connect(m_sortMenu, &QMenu::aboutToShow, this, &DashboardHeader::rebuildSortMenu);
    connect(multiSelect, &QToolButton::clicked, this, &DashboardHeader::multiSelectRequested);
    connect(transfer, &QToolButton::clicked, this, &DashboardHeader::transferRequested);
    connect(help, &QToolButton::clicked, this, &DashboardHeader::helpRequested);
    connect(&m_theme, &ThemeProvider::changed, this, &DashboardHeader::applyTheme);
    // Runs once here for the first colours, then again on every ThemeProvider::changed.
    applyTheme();
}

void DashboardHeader::openSearch() {
    m_searchOpen = true;
    m_titleArea->setCurrentWidget(m_search);
    m_searchButton->setText(QStringLiteral("close"));
    m_searchButton->setToolTip(QStringLiteral("Aramayı Kapat"));
    // The accessible name follows the tooltip, so a screen reader announces what the button does
    // right now.
    m_searchButton->setAccessibleName(m_searchButton->toolTip());
    m_search->setFocus();
}

void DashboardHeader::closeSearch() {
    m_searchOpen = false;
    m_titleArea->setCurrentIndex(0);
    m_searchButton->setText(QStringLiteral("search"));
    m_searchButton->setToolTip(QStringLiteral("Ara"));
    m_searchButton->setAccessibleName(m_searchButton->toolTip());
    {
        // The blocker stops clear() from sending an empty textChanged to the repository; the query
        // is cleared once, explicitly, after the block.
        const QSignalBlocker blocker(m_search);
        m_search->clear();
    }
    m_repository.setSearchQuery(QString());
}

void DashboardHeader::setSyncing(bool syncing) {
    // m_spinner is declared as QWidget but the constructor always creates it as a Spinner, which
    // is what makes this cast hold.
    static_cast<Spinner*>(m_spinner)->setRunning(syncing);
}

bool DashboardHeader::isSyncIndicatorShown() const {
    // isHidden rather than isVisible, so the answer does not depend on whether the header itself
    // is on screen.
    return !m_spinner->isHidden();
}

void DashboardHeader::applyTheme() {
    const AppTheme theme = m_theme.currentTheme();
    QPalette palette = m_search->palette();
    // The placeholder uses the header foreground at 70% opacity, so it reads as a hint beside
    // typed text of the same colour.
    palette.setColor(QPalette::PlaceholderText,
                     AppColors::withOpacity(theme.headerForeground, 0.7));
    palette.setColor(QPalette::Text, theme.headerForeground);
    m_search->setPalette(palette);
    QPalette header = this->palette();
    header.setColor(QPalette::WindowText, theme.headerForeground);
    // The spinner draws its arc with WindowText, so this palette gives it the header foreground.
    m_spinner->setPalette(header);
}

void DashboardHeader::rebuildSortMenu() {
    // QMenu::clear deletes the actions this menu owns from the last opening, and the row widgets
    // handed to them go with them; everything below is made fresh each time.
    m_sortMenu->clear();
    const SortOrder current = m_repository.sortOrder();
    for (const SortEntry& entry : sortEntries()) {
        const bool isCurrent = entry.order == current;
        auto* action = new QWidgetAction(m_sortMenu);
        auto* row = new SortRow(action, m_sortMenu);
        row->setObjectName(QStringLiteral("sortRow"));
        Style::setRole(row, Style::Role::menuRow);
        // Exposed as dynamic properties, which style sheets can select on; the five entries have
        // distinct orders, so at most one row per build is current.
        row->setProperty("current", isCurrent);
        row->setProperty("sortOrder", int(entry.order));
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(12, 8, 12, 8);
        rowLayout->setSpacing(12);
        auto* icon = new QLabel(row);
        Icons::setGlyph(icon, entry.iconName, 20);
        auto* text = new QLabel(entry.label, row);
        Style::setRole(text, Style::Role::menuText);
        rowLayout->addWidget(icon);
        rowLayout->addWidget(text, 1);
        auto* check = new QLabel(row);
        Icons::setGlyph(check, QStringLiteral("check"), 18);
        check->setVisible(isCurrent);
        rowLayout->addWidget(check);
        row->setMinimumWidth(240);
        // setDefaultWidget hands the row to the action; setText also keeps the label on the action
        // itself.
        action->setDefaultWidget(row);
        action->setText(entry.label);
        const SortOrder order = entry.order;
        connect(action, &QAction::triggered, this, [this, order] {
            // The menu is closed by hand, because the row triggers the action directly rather than
            // through the menu's own click handling; the new order then goes to the repository.
            m_sortMenu->close();
            m_repository.setSortOrder(order);
        });
        m_sortMenu->addAction(action);
    }
}
