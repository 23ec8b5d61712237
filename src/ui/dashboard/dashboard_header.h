#pragma once

#include "data/repositories/payment_repository.h"

#include <QWidget>

class ThemeProvider;
class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QToolButton;

// The dashboard's title bar in normal mode: product title (or the search field), then search,
// sort, multi-select, transfer and help. The search text and the sort order live in the
// repository, so they outlive the header.
class DashboardHeader : public QWidget {
    Q_OBJECT

public:
    struct SortEntry {
        QString label;
        QString iconName;
        SortOrder order;
    };
    static const QList<SortEntry>& sortEntries();

    DashboardHeader(ThemeProvider& theme, PaymentRepository& repository, QWidget* parent = nullptr);

    bool isSearchOpen() const { return m_searchOpen; }
    void openSearch();
    // Closes the field, empties it and clears the repository's search text.
    void closeSearch();
    QLineEdit* searchField() const { return m_search; }
    // The sort menu, built from the repository each time it opens (not before: start-up).
    QMenu* sortMenu() const { return m_sortMenu; }
    void rebuildSortMenu();
    // The small spinner after the title while a sync runs.
    void setSyncing(bool syncing);
    bool isSyncIndicatorShown() const;

Q_SIGNALS:
    void multiSelectRequested();
    void transferRequested();
    void helpRequested();

private:
    void applyTheme();

    ThemeProvider& m_theme;
    PaymentRepository& m_repository;
    bool m_searchOpen = false;
    QStackedWidget* m_titleArea;
    QLabel* m_titleIcon;
    QWidget* m_spinner;
    QLineEdit* m_search;
    QToolButton* m_searchButton;
    QToolButton* m_sortButton;
    QMenu* m_sortMenu;
};
