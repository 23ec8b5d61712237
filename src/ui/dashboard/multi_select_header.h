#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// The dashboard's title bar in multi-select mode: a cross that leaves the mode, the number of
// selected items, and select all / none, archive and delete.
class MultiSelectHeader : public QWidget {
    Q_OBJECT

public:
    explicit MultiSelectHeader(QWidget* parent = nullptr);

    // n selected out of `filteredCount` items of the filtered list.
    void setCounts(int selected, int filteredCount);

    QLabel* titleLabel() const { return m_title; }
    QToolButton* selectAllButton() const { return m_selectAll; }
    QToolButton* archiveButton() const { return m_archive; }
    QToolButton* deleteButton() const { return m_delete; }
    QToolButton* closeButton() const { return m_close; }

Q_SIGNALS:
    void exitRequested();
    void selectAllRequested();
    void archiveRequested();
    void deleteRequested();

private:
    QLabel* m_title;
    QToolButton* m_close;
    QToolButton* m_selectAll;
    QToolButton* m_archive;
    QToolButton* m_delete;
    bool m_allSelected = false;
};
