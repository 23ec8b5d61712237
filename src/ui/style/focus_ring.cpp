/*
 * Shows a focus ring around a button only when focus arrived from the keyboard. An
 * application-wide event filter sees every widget's focus events. showAround places a single
 * transparent RingWidget as a sibling just outside the button. Move and resize events of that
 * button keep the ring aligned through follow, and its focus-out or hide removes the ring. The
 * ring is recreated only when the focused button has a different parent.
 */
#include "ui/style/focus_ring.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QWidget>

namespace {

// The ring extends kGap pixels beyond the button on each side and is stroked kPen pixels wide.
constexpr int kGap = 3;
constexpr int kPen = 2;

class RingWidget : public QWidget {
public:
    explicit RingWidget(QWidget* parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("focusRing"));
        // The ring lies over the button, so it must let mouse events through to it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    // Invalid: the highlight colour.
    QColor color;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(color.isValid() ? color : palette().color(QPalette::Highlight), kPen));
        painter.setBrush(Qt::NoBrush);
        // Insetting by half the pen width keeps the stroke inside the widget, so its outer half is
        // not clipped.
        const qreal inset = kPen / 2.0;
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 10, 10);
    }
};

// Mouse clicks and window activation give other reasons, so they never show the ring.
bool isKeyboardReason(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

} // namespace

FocusRing::FocusRing(QObject* parent)
    : QObject(parent) {
    // Filtering at the application level lets one object watch focus on every widget without each
    // one opting in.
    qApp->installEventFilter(this);
}

QWidget* FocusRing::ring() const {
    return m_ring && m_ring->isVisible() ? m_ring.data() : nullptr;
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn: {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (button && isKeyboardReason(static_cast<QFocusEvent*>(event)->reason()))
            showAround(button);
        break;
    }
    case QEvent::FocusOut:
    case QEvent::Hide:
        // Only the current target's events matter here; other widgets losing focus or hiding leave
        // the ring alone.
        if (watched == m_target.data())
            hideRing();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (watched == m_target.data())
            follow();
        break;
    default:
        break;
    }
    // The filter only observes, so every event still reaches its widget.
    return false;
}

void FocusRing::showAround(QWidget* target) {
    QWidget* host = target->parentWidget();
    if (!host)
        return;
    m_target = target;
    // A child is drawn only inside its parent, so the ring must be a child of the button's own
    // parent; a ring under another parent is deleted and replaced.
    if (!m_ring || m_ring->parentWidget() != host) {
        delete m_ring.data();
        m_ring = new RingWidget(host);
    }
    // On the accent-coloured header the accent ring would not show: it takes the icons' colour.
    static_cast<RingWidget*>(m_ring.data())->color =
        target->property("role").toString() == u"headerAction"
            ? target->palette().color(QPalette::ButtonText)
            : QColor();
    follow();
    m_ring->update();
    m_ring->show();
    // Raising after showing puts the ring above the button and its siblings in the shared parent.
    m_ring->raise();
}

void FocusRing::follow() {
    if (m_ring && m_target)
        m_ring->setGeometry(m_target->geometry().adjusted(-kGap, -kGap, kGap, kGap));
}

void FocusRing::hideRing() {
    if (m_ring)
        m_ring->hide();
    // Clearing the target makes later move or resize events of the old button leave the hidden
    // ring alone.
    m_target.clear();
}
