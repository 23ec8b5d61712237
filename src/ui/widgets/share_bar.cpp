/*
 * Paints two small QPainter widgets from stored fields. ShareBar draws a rounded track and, on top
 * of it, a rounded fill whose width follows a share clamped to 0..1. IconBadge draws a tinted
 * circle with a glyph centred in it. The setters only store their values and call update(), so the
 * drawing happens in the next paintEvent.
 */
#include "ui/widgets/share_bar.h"

#include "ui/style/colors.h"
#include "ui/style/icons.h"

#include <QPainter>

ShareBar::ShareBar(QWidget* parent, int thickness)
    : QWidget(parent)
    , m_thickness(thickness) {
    setFixedHeight(thickness);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ShareBar::setValue(double share) {
    // Clamping keeps the fill inside the track: 1.4 becomes 1.0 and -0.2 becomes 0, which
    // paintEvent then skips.
    m_value = qBound(0.0, share, 1.0);
    update();
}

void ShareBar::setColors(const QColor& fill, const QColor& track) {
    m_fill = fill;
    m_track = track;
    update();
}

void ShareBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track = rect();
    const qreal radius = track.height() / 2;
    painter.setBrush(m_track);
    painter.drawRoundedRect(track, radius, radius);
    if (m_value <= 0)
        return;
    QRectF filled = track;
    // The fill is never narrower than the bar is tall, so a tiny share still shows as a round cap.
    // On a 200×8 bar, a share of 0.01 gives 2 px, which is widened to 8.
    filled.setWidth(qMax(track.height(), track.width() * m_value));
    painter.setBrush(m_fill);
    painter.drawRoundedRect(filled, radius, radius);
}

IconBadge::IconBadge(QWidget* parent, int size)
    : QWidget(parent) {
    setFixedSize(size, size);
}

void IconBadge::setIcon(const QString& glyph, const QColor& color) {
    m_glyph = glyph;
    m_color = color;
    update();
}

void IconBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::withOpacity(m_color, 0.2));
    painter.drawEllipse(rect());
    painter.setPen(m_color);
    // The glyph grows with the badge: a 40 px badge asks for Icons::font(40*11/20) = 22 (integer
    // division).
    painter.setFont(Icons::font(width() * 11 / 20));
    painter.drawText(rect(), Qt::AlignCenter, m_glyph);
}
