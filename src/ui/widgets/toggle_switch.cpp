/*
 * Implements a painted on/off switch and a labelled row that holds one. ToggleSwitch is a
 * checkable QAbstractButton, so Qt's button code handles clicks, keyboard activation and the
 * checked state, and paintEvent only draws that state. SwitchRow puts a title, an optional
 * subtitle and a ToggleSwitch side by side. It re-emits the switch's clicked signal as its own
 * toggled signal, and it turns a left-button release anywhere on the row into a click on the
 * switch. setChecked changes the state with the switch's signals blocked, so only clicks reach
 * toggled.
 */
#include "ui/widgets/toggle_switch.h"

#include "ui/style/colors.h"
#include "ui/style/theme_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

ToggleSwitch::ToggleSwitch(QWidget* parent)
    : QAbstractButton(parent) {
    // Checkable makes each click flip isChecked(), which paintEvent reads for the colour and the
    // knob position.
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const {
    return {46, 26};
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The track is inset 3 px top and bottom and 1 px at the sides. At the 46×26 size hint it is
    // 44×20, so the knob is 16 px and sits 2 px inside it.
    const QRectF track = QRectF(rect()).adjusted(1, 3, -1, -3);
    const QPalette& pal = palette();
    QColor trackColor = isChecked() ? pal.color(QPalette::Highlight) : pal.color(QPalette::Mid);
    if (!isEnabled())
        trackColor.setAlphaF(0.4f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColor);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const qreal knob = track.height() - 4;
    // The knob sits 2 px from the right end when on and 2 px from the left end when off. With the
    // 44 px track starting at x=1, that is x=27 or x=3.
    const qreal x = isChecked() ? track.right() - knob - 2 : track.left() + 2;
    painter.setBrush(AppColors::onFill);
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    if (hasFocus()) {
        // Keyboard focus: a ring around the track in the accent colour.
        painter.setPen(QPen(pal.color(QPalette::Link), 2));
        painter.setBrush(Qt::NoBrush);
        const QRectF ring = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.drawRoundedRect(ring, ring.height() / 2, ring.height() / 2);
    }
}

SwitchRow::SwitchRow(const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("switchTitle"));
    Style::setRole(titleLabel, Style::Role::subheading);
    titleLabel->setWordWrap(true);
    texts->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        auto* subtitleLabel = new QLabel(subtitle, this);
        Style::setRole(subtitleLabel, Style::Role::caption);
        subtitleLabel->setWordWrap(true);
        texts->addWidget(subtitleLabel);
    }
    row->addLayout(texts, 1);
    m_toggle = new ToggleSwitch(this);
    m_toggle->setAccessibleName(title);
    row->addWidget(m_toggle, 0, Qt::AlignVCenter);
    // clicked carries the new checked state, matching toggled(bool). It fires for user clicks and
    // for click(), but not for setChecked.
    connect(m_toggle, &ToggleSwitch::clicked, this, &SwitchRow::toggled);
}

bool SwitchRow::isChecked() const {
    return m_toggle->isChecked();
}

void SwitchRow::setChecked(bool checked) {
    // Blocking keeps a programmatic change from emitting the switch's own signals to anything else
    // connected to it.
    const QSignalBlocker blocker(m_toggle);
    m_toggle->setChecked(checked);
}

void SwitchRow::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left-button release inside the row counts, so dragging out of the row before
    // releasing cancels the flip. The event is still passed on to QWidget afterwards.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_toggle->click();
    QWidget::mouseReleaseEvent(event);
}
