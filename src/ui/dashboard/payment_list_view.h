#pragma once

#include "ui/dashboard/payment_list_delegate.h"

#include <QListView>
#include <QPersistentModelIndex>
#include <QTimer>

#include <optional>

class PaymentListModel;

// The grouped list of the dashboard. It is as tall as its rows and scrolls with the dashboard
// column around it; only the rows in sight are painted. Turns clicks into the actions of the
// rows: a header toggles its group; on a card, a tap, a long press (also a right-click or a
// Ctrl+click) or the pay button.
class PaymentListView : public QListView {
    Q_OBJECT

public:
    static constexpr int kLongPressMs = 500;

    PaymentListView(PaymentListModel& model, PaymentListDelegate& delegate,
                    QWidget* parent = nullptr);

    // Height of all rows; the view takes it as its fixed height.
    int contentHeight() const;
    void updateHeight();

    // The centre of an item's pay button / check box / card, or of a group's header line, in
    // viewport coordinates (for tests and accessibility); a null point when the row is absent.
    QPoint pointOfPayButton(const QString& itemId) const;
    QPoint pointOfCard(const QString& itemId) const;
    QPoint pointOfCheckBox(const QString& itemId) const;
    QPoint pointOfGroupHeader(const QString& categoryId) const;

Q_SIGNALS:
    void groupToggled(const QString& categoryId);
    void cardTapped(const QString& itemId);
    void cardLongPressed(const QString& itemId);
    void payRequested(const QString& itemId, const QString& installmentId);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Target {
        int row = -1;
        PaymentCard::Part part = PaymentCard::Part::none; // none on a header row
        bool header = false;
    };
    // A listed item's card and where it is drawn in the viewport.
    struct PlacedCard {
        PaymentCard card;
        QRect rect;
    };
    void ensureLayout() const;
    std::optional<PlacedCard> placedCard(const QString& itemId) const;
    Target targetAt(const QPoint& pos) const;
    void activate(const Target& target);
    void longPress(int row);
    void setHover(const Target& target);

    PaymentListModel& m_model;
    PaymentListDelegate& m_delegate;
    QTimer m_longPressTimer;
    Target m_pressed;
    bool m_longPressFired = false;
    // Where the pointer paid a plan: the list re-sorts under it, so further clicks there pay
    // nothing until the pointer has moved away.
    std::optional<QPoint> m_paidAt;
    static constexpr int kAwayPixels = 8;
    int m_rowsHeight = 0;
};
