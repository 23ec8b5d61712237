#pragma once

#include "ui/dashboard/payment_list_model.h"
#include "ui/widgets/payment_card.h"

#include <QStyledItemDelegate>

class DashboardListState;
class ThemeProvider;

// Paints the rows of the dashboard list: group headers as the top of a group card framed in the
// category colour, payment items as PaymentCards inside it.
class PaymentListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    PaymentListDelegate(ThemeProvider& theme, const DashboardListState& state,
                        QObject* parent = nullptr);

    // Where the mouse is: which row, and which part of its card.
    struct Hover {
        int row = -1;
        PaymentCard::Part part = PaymentCard::Part::none;
    };
    void setHover(Hover hover) { m_hover = hover; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    int rowHeight(const PaymentListModel::Row& row, const QFont& base) const;
    // The card of a card row and its area inside the row's rectangle.
    PaymentCard card(const PaymentListModel::Row& row) const;
    QRect cardRect(const PaymentListModel::Row& row, const QRect& rowRect, const QFont& base) const;
    // The clickable header line of a header row.
    QRect headerRect(const QRect& rowRect, const QFont& base) const;

private:
    void paintFrame(QPainter* painter, const PaymentListModel::Row& row, bool first,
                    const QRect& rect, const QFont& base) const;
    void paintHeader(QPainter* painter, const PaymentListModel::Row& row, const QRect& rect,
                     const QFont& base, bool hovered) const;

    int cardHeight(const QFont& base) const;

    ThemeProvider& m_theme;
    const DashboardListState& m_state;
    Hover m_hover;
    // Card height for the view mode and font it was measured with; thousands of rows ask.
    mutable int m_cardHeight = -1;
    mutable AppViewMode m_cardHeightMode = AppViewMode::minimal;
    mutable QFont m_cardHeightFont;
};
