#pragma once

#include "core/utils/date_time.h"
#include "data/models/category.h"
#include "data/models/payment_item.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QWidget>

class PaymentRepository;
class QLabel;
class QListView;
class QStackedWidget;
class QToolButton;

// One paid instalment of the history.
struct HistoryRow {
    QString itemId;
    QString title;
    QString currency;
    int installmentNumber = 1;
    int totalInstallments = 1;
    double amount = 0;
    DateTime paidDate;
    QString iconKey;
    QColor color;
};

// The paid instalments of the items whose paid date falls in `year` (local time), the latest
// payment first.
QList<HistoryRow> historyRows(const QList<PaymentItem>& items, const QList<Category>& categories,
                              int year);

class HistoryListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { subtitleRole = Qt::UserRole + 1, amountRole, iconRole, colorRole, itemIdRole };

    using QAbstractListModel::QAbstractListModel;
    void setRows(QList<HistoryRow> rows);
    const QList<HistoryRow>& rows() const { return m_rows; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<HistoryRow> m_rows;
};

// The "Geçmiş" tab: every paid instalment of one year, newest payment first, with arrows to
// step between years. A row opens the item's detail screen.
class HistoryArchiveScreen : public QWidget {
    Q_OBJECT

public:
    explicit HistoryArchiveScreen(PaymentRepository& repository, QWidget* parent = nullptr);

    int selectedYear() const { return m_year; }
    void setSelectedYear(int year);
    HistoryListModel* model() const { return m_model; }
    QListView* list() const { return m_list; }
    bool isEmptyShown() const;
    QString emptyText() const;
    // Opens the detail screen of the row's item.
    void openRow(int row);

Q_SIGNALS:
    // A row was opened; the detail screen is already shown.
    void detailOpened(const QString& itemId);

private:
    void refresh();

    PaymentRepository& m_repository;
    int m_year;
    HistoryListModel* m_model;
    QLabel* m_yearLabel;
    QToolButton* m_previous;
    QToolButton* m_next;
    QStackedWidget* m_pages;
    QListView* m_list;
    QLabel* m_emptyText;
};
