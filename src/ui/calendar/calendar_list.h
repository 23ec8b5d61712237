#pragma once

#include "data/repositories/calendar_month.h"
#include "ui/style/chart_style.h"

#include <QAbstractListModel>
#include <QList>
#include <QStyledItemDelegate>

// The rows under the calendar: headings, payment rows, a divider and the empty-month text,
// in one list so that thousands of rows scroll smoothly.
struct CalendarListRow {
    enum class Kind { heading, entry, divider, empty };
    Kind kind = Kind::entry;
    QString text; // heading or empty text
    CalendarEntry entry;
};

class CalendarListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        kindRole = Qt::UserRole + 1,
        subtitleRole,
        amountRole,
        paidRole,
        colorRole,
        iconRole
    };

    using QAbstractListModel::QAbstractListModel;
    void setRows(QList<CalendarListRow> rows);
    const QList<CalendarListRow>& rows() const { return m_rows; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // "Taksit 3/12 • Tarih: 15.03.2026"
    static QString subtitle(const CalendarEntry& entry);

private:
    QList<CalendarListRow> m_rows;
};

// Paints the rows: a payment row is a card with the category circle, title, instalment line,
// amount and the paid toggle at the right.
class CalendarListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Narrow lists put the amount on a line of its own under the instalment line.
    static constexpr int kStackBelowWidth = 460;

    void setColors(const Style::CalendarColors& colors) { m_colors = colors; }
    void setStacked(bool stacked) { m_stacked = stacked; }
    bool isStacked() const { return m_stacked; }
    // The paid toggle of a payment row painted in `rowRect`.
    static QRect toggleRect(const QRect& rowRect);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    Style::CalendarColors m_colors;
    bool m_stacked = false;
};
