/*
 * Shows PaymentListModel's rows through PaymentListDelegate in a list that never scrolls:
 * updateHeight fixes its height to the sum of the delegate's row heights, and wheel events go to
 * the parent. Mouse input and keys become Targets (row, card part and header flag) via targetAt,
 * which uses the delegate's header rect and PaymentCard::hitTest. A press records m_pressed, and a
 * release on the same row and part acts through activate, which emits groupToggled, cardTapped or
 * payRequested. Long presses come from a timer, a right-click, Ctrl+click or the Menu key. The
 * pointOf helpers return points on a placed card or header.
 */
#include "ui/dashboard/payment_list_view.h"

#include "ui/dashboard/payment_list_model.h"
#include "ui/style/theme_style.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

PaymentListView::PaymentListView(PaymentListModel& model, PaymentListDelegate& delegate,
                                 QWidget* parent)
    : QListView(parent)
    , m_model(model)
    , m_delegate(delegate) {
    setObjectName(QStringLiteral("paymentList"));
    setModel(&model);
    setItemDelegate(&delegate);
    // Headers and cards differ in height, taken per row from the delegate.
    setUniformItemSizes(false);
    // Rows span the width: lay them out again when it changes.
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // A right-click is the long press here, not the dashboard's context menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Vertical size is fixed; updateHeight sets it from the rows.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Style::setRole(this, Style::Role::plainList);
    viewport()->setAutoFillBackground(false);
    setAccessibleName(QStringLiteral("Ödeme Kalemleri"));

    // Single-shot, so it fires at most once per press and only for a card. It sets
    // m_longPressFired so the following release does not also tap the card.
    m_longPressTimer.setSingleShot(true);
    m_longPressTimer.setInterval(kLongPressMs);
    connect(&m_longPressTimer, &QTimer::timeout, this, [this] {
        if (m_pressed.row >= 0 && !m_pressed.header) {
            m_longPressFired = true;
            longPress(m_pressed.row);
        }
    });
    // A reset changes the rows' total height, while dataChanged only repaints. Inserts, moves and
    // removals are not connected here, so after updateItem the section calls updateHeight itself.
    connect(&model, &QAbstractItemModel::modelReset, this, &PaymentListView::updateHeight);
    connect(&model, &QAbstractItemModel::dataChanged, this, [this] { viewport()->update(); });
}

// Sums the delegate's height for each row with the view's font: rows of 48, 120 and 120 px give
// 288.
int PaymentListView::contentHeight() const {
    int height = 0;
    const QFont base = font();
    for (const PaymentListModel::Row& row : m_model.rows())
        height += m_delegate.rowHeight(row, base);
    return height;
}

void PaymentListView::updateHeight() {
    const int height = contentHeight();
    // Compares with both the cached sum and the actual height, so a height changed from elsewhere
    // is set back too.
    if (height != m_rowsHeight || this->height() != height) {
        m_rowsHeight = height;
        setFixedHeight(height);
    }
    // Row heights depend on the view mode and the font: lay the rows out again.
    scheduleDelayedItemsLayout();
    viewport()->update();
}

// Hit tests and visualRect need the rows placed, and a layout scheduled by updateHeight may not
// have run yet, so it is run now. The cast lets const queries such as targetAt and placedCard do
// this.
void PaymentListView::ensureLayout() const {
    const_cast<PaymentListView*>(this)->executeDelayedItemsLayout();
}

// A header row counts only inside the delegate's header rect, and a card only where
// PaymentCard::hitTest finds a part. Anywhere else gives a default Target.
PaymentListView::Target PaymentListView::targetAt(const QPoint& pos) const {
    ensureLayout();
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return {};
    const PaymentListModel::Row& row = m_model.row(index.row());
    const QRect rect = visualRect(index);
    const QFont base = font();
    if (row.kind == PaymentListModel::Kind::groupHeader) {
        if (m_delegate.headerRect(rect, base).contains(pos))
            return {index.row(), PaymentCard::Part::none, true};
        return {};
    }
    const PaymentCard::Part part =
        m_delegate.card(row).hitTest(m_delegate.cardRect(row, rect, base), pos, base);
    if (part == PaymentCard::Part::none)
        return {};
    return {index.row(), part, false};
}

void PaymentListView::mousePressEvent(QMouseEvent* event) {
    m_longPressFired = false;
    // A press more than kAwayPixels from the last pay click re-arms the pay button.
    if (m_paidAt && (event->position().toPoint() - *m_paidAt).manhattanLength() > kAwayPixels)
        m_paidAt.reset();
    m_pressed = targetAt(event->position().toPoint());
    // Moves the current index to the pressed row, so the keys then act on it.
    if (m_pressed.row >= 0)
        setCurrentIndex(m_model.index(m_pressed.row));
    // A right-click is a long press at once, for cards only; on a header it does nothing.
    if (event->button() == Qt::RightButton) {
        if (m_pressed.row >= 0 && !m_pressed.header) {
            m_longPressFired = true;
            longPress(m_pressed.row);
        }
        event->accept();
        return;
    }
    // The long-press timer runs only for a left press on a card body, not on a card's buttons or a
    // header.
    if (event->button() == Qt::LeftButton && m_pressed.row >= 0 && !m_pressed.header &&
        m_pressed.part == PaymentCard::Part::body)
        m_longPressTimer.start();
    event->accept();
}

void PaymentListView::mouseReleaseEvent(QMouseEvent* event) {
    m_longPressTimer.stop();
    // m_pressed is cleared first, so later moves and a stray release see no press.
    const Target pressed = m_pressed;
    m_pressed = {};
    // Nothing happens after a long press, for other buttons, or for a press that hit nothing.
    if (event->button() != Qt::LeftButton || m_longPressFired || pressed.row < 0) {
        event->accept();
        return;
    }
    const Target released = targetAt(event->position().toPoint());
    // A release must hit the same row and part as the press: pressing the pay button and releasing
    // on the body does nothing.
    if (released.row != pressed.row || released.part != pressed.part) {
        event->accept();
        return;
    }
    // Ctrl+click on a card is a long press.
    if (!pressed.header && (event->modifiers() & Qt::ControlModifier)) {
        longPress(pressed.row);
    } else if (pressed.part == PaymentCard::Part::payButton) {
        // A pay click records its position. Further pay clicks are ignored until the pointer moves
        // more than kAwayPixels from it, a press lands farther away, or the pointer leaves the
        // view.
        if (!m_paidAt) {
            m_paidAt = event->position().toPoint();
            activate(pressed);
        }
    } else {
        activate(pressed);
    }
    event->accept();
}

void PaymentListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first click of the pair has acted already; a second pay or toggle would surprise.
    m_pressed = {};
    m_longPressTimer.stop();
    event->accept();
}

void PaymentListView::mouseMoveEvent(QMouseEvent* event) {
    if (m_paidAt && (event->position().toPoint() - *m_paidAt).manhattanLength() > kAwayPixels)
        m_paidAt.reset();
    const Target target = targetAt(event->position().toPoint());
    // Moving off the pressed row or part cancels a pending long press.
    if (m_pressed.row >= 0 && (target.row != m_pressed.row || target.part != m_pressed.part))
        m_longPressTimer.stop();
    setHover(target);
    event->accept();
}

void PaymentListView::leaveEvent(QEvent* event) {
    // Leaving the view re-arms the pay button.
    m_paidAt.reset();
    setHover({});
    QListView::leaveEvent(event);
}

void PaymentListView::wheelEvent(QWheelEvent* event) {
    // The dashboard column scrolls, not the list.
    event->ignore();
}

void PaymentListView::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        const PaymentListModel::Row& row = m_model.row(current.row());
        const bool header = row.kind == PaymentListModel::Kind::groupHeader;
        // Enter and Space act on the current row like a body click, which toggles a header's
        // group. Ctrl+Enter pays from a card, and Menu is a long press on cards. Other keys, such
        // as the arrows, keep QListView's handling.
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Ctrl+Enter is the card's "ÖDE" for the keyboard and screen readers.
            if (!header && (event->modifiers() & Qt::ControlModifier)) {
                activate({current.row(), PaymentCard::Part::payButton, false});
                return;
            }
            activate({current.row(), PaymentCard::Part::body, header});
            return;
        case Qt::Key_Space:
            activate({current.row(), PaymentCard::Part::body, header});
            return;
        case Qt::Key_Menu:
            if (!header)
                longPress(current.row());
            return;
        default:
            break;
        }
    }
    QListView::keyPressEvent(event);
}

void PaymentListView::changeEvent(QEvent* event) {
    QListView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateHeight();
}

void PaymentListView::activate(const Target& target) {
    // Rows can change between the press or key and this call, so out-of-range rows are dropped.
    if (target.row < 0 || target.row >= m_model.rowCount())
        return;
    const PaymentListModel::Row& row = m_model.row(target.row);
    if (target.header) {
        Q_EMIT groupToggled(row.categoryId);
        return;
    }
    const QString itemId = row.item.id;
    if (target.part == PaymentCard::Part::payButton) {
        const PaymentCard card = m_delegate.card(row);
        // Pays only when the card shows a pay button and the row carries an installment, whose id
        // goes out with the item id.
        if (card.hasPayButton() && row.installment)
            Q_EMIT payRequested(itemId, row.installment->id);
        return;
    }
    Q_EMIT cardTapped(itemId);
}

void PaymentListView::longPress(int row) {
    if (row < 0 || row >= m_model.rowCount())
        return;
    Q_EMIT cardLongPressed(m_model.row(row).item.id);
}

void PaymentListView::setHover(const Target& target) {
    PaymentListDelegate::Hover hover{target.row, target.part};
    m_delegate.setHover(hover);
    // Repaints the whole viewport on every move.
    setCursor(target.row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    viewport()->update();
}

std::optional<PaymentListView::PlacedCard>
PaymentListView::placedCard(const QString& itemId) const {
    ensureLayout();
    const int row = m_model.rowOfItem(itemId);
    // An item with no card row, such as one in a collapsed group or one not shown, gives nullopt,
    // and the pointOf helpers then return a null QPoint.
    if (row < 0)
        return std::nullopt;
    const PaymentListModel::Row& r = m_model.row(row);
    return PlacedCard{m_delegate.card(r),
                      m_delegate.cardRect(r, visualRect(m_model.index(row)), font())};
}

QPoint PaymentListView::pointOfPayButton(const QString& itemId) const {
    const auto placed = placedCard(itemId);
    return placed ? placed->card.payButtonRect(placed->rect, font()).center() : QPoint();
}

QPoint PaymentListView::pointOfCheckBox(const QString& itemId) const {
    const auto placed = placedCard(itemId);
    return placed ? placed->card.checkBoxRect(placed->rect, font()).center() : QPoint();
}

QPoint PaymentListView::pointOfCard(const QString& itemId) const {
    const auto placed = placedCard(itemId);
    if (!placed)
        return {};
    // Over the title, clear of the check box and the buttons.
    return QPoint(placed->rect.left() + placed->rect.width() / 3, placed->rect.center().y());
}

QPoint PaymentListView::pointOfGroupHeader(const QString& categoryId) const {
    ensureLayout();
    const int row = m_model.rowOfGroup(categoryId);
    // A category without a header row gives a null QPoint.
    if (row < 0)
        return {};
    return m_delegate.headerRect(visualRect(m_model.index(row)), font()).center();
}
