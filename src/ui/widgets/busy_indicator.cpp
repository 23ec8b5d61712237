/*
 * Provides a spinning arc and a modal dialog that holds one. The spinner's timer runs only while
 * it is shown, advancing the angle and repainting. BusyDialog puts a 28-pixel spinner beside a
 * wrapping label. It ignores Escape and close requests until finish() sets m_closing.
 */
#include "ui/widgets/busy_indicator.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>

BusySpinner::BusySpinner(int diameter, QWidget* parent)
    : QWidget(parent)
    , m_timer(new QTimer(this)) {
    setFixedSize(diameter, diameter);
    m_timer->setInterval(40);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // 12 degrees every 40 ms is 30 ticks per turn, so one full turn takes 1.2 s.
        m_angle = (m_angle + 12) % 360;
        update();
    });
}

void BusySpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is a tenth of the diameter, never under 2; a 28-px spinner gets 2.8.
    QPen pen(palette().color(QPalette::Link), qMax(2.0, width() / 10.0));
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Inset by half the pen plus one, so the round caps stay inside the widget.
    const qreal inset = pen.widthF() / 2 + 1;
    // Qt arc angles are in sixteenths of a degree, and a positive angle runs counter-clockwise, so
    // the negated, growing start angle turns the arc clockwise.
    painter.drawArc(QRectF(rect()).adjusted(inset, inset, -inset, -inset), -m_angle * 16, 270 * 16);
}

void BusySpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_timer->start();
}

void BusySpinner::hideEvent(QHideEvent* event) {
    m_timer->stop();
    QWidget::hideEvent(event);
}

BusyDialog::BusyDialog(const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("busyDialog"));
    setModal(true);
    setWindowTitle(text);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(16);
    layout->addWidget(new BusySpinner(28, this));
    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("busyText"));
    m_text->setWordWrap(true);
    m_text->setMinimumWidth(220);
    layout->addWidget(m_text, 1);
}

QString BusyDialog::text() const {
    return m_text->text();
}

void BusyDialog::showNow() {
    show();
    // Paint it now: the work that follows may hold the event loop for a moment.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void BusyDialog::finish() {
    // m_closing lets closeEvent pass any close that follows finish().
    m_closing = true;
    done(QDialog::Accepted);
}

void BusyDialog::keyPressEvent(QKeyEvent* event) {
    // Swallowed here, so QDialog's own Escape handling never rejects the dialog.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void BusyDialog::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open when the title-bar close is used.
    if (!m_closing)
        event->ignore();
    else
        QDialog::closeEvent(event);
}
