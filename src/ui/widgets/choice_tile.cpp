/*
 * Paints four kinds of selectable tile itself, each inside a box inset 2 px from the widget edge,
 * then draws a focus ring in that margin. Selection is plain state set through setSelected, which
 * repaints only when the value changes; nothing here toggles it on click. On a dark palette,
 * readable() moves the tile colour halfway to onFill, so borders, icons and text drawn in it stay
 * visible, while fills use the raw colour at low opacity. Preset and chip measure their label in
 * bold, because selecting them bolds the text.
 */
#include "ui/widgets/choice_tile.h"

#include "ui/style/colors.h"
#include "ui/style/icons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal kRadius = 10;

} // namespace

ChoiceTile::ChoiceTile(Kind kind, const QString& text, const QString& iconName, const QColor& color,
                       QWidget* parent)
    : QAbstractButton(parent)
    , m_kind(kind)
    , m_iconName(iconName)
    , m_color(color) {
    setText(text);
    setAccessibleName(text);
    // Only swatches and icon tiles get a tooltip, because they draw no label.
    if (!text.isEmpty() && (kind == Kind::swatch || kind == Kind::iconTile))
        setToolTip(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The fixed policy makes layouts keep each tile at its sizeHint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ChoiceTile::setSelected(bool selected) {
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QSize ChoiceTile::sizeHint() const {
    switch (m_kind) {
    case Kind::preset: {
        QFont bold = font();
        bold.setBold(true);
        // The label is measured in bold plus 40 px of padding, with a floor of 150: an 80-px label
        // gives 150, a 130-px label gives 170.
        const int textWidth = QFontMetrics(bold).horizontalAdvance(text()) + 40;
        return {qMax(150, textWidth), 88};
    }
    case Kind::chip: {
        QFont bold = font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        // The extra 48 px cover paintChip's 12-px left pad, 12-px dot, 8-px gap, 10-px right pad
        // and the 2-px inset on each side.
        return {metrics.horizontalAdvance(text()) + 48, metrics.height() + 18};
    }
    case Kind::swatch:
        return {40, 40};
    case Kind::iconTile:
        return {52, 52};
    }
    // Reached only for a value outside the enum.
    return {};
}

bool ChoiceTile::darkPalette() const {
    // Lightness runs from 0 to 255, so a Window colour below mid-grey counts as dark.
    return palette().color(QPalette::Window).lightness() < 128;
}

QColor ChoiceTile::readable(const QColor& color) const {
    if (!darkPalette())
        return color;
    return AppColors::blend(color, AppColors::onFill, 0.5); // halfway to white
}

void ChoiceTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 2-px inset leaves room for the 2-px focus ring that is drawn centred 1 px inside the
    // edge.
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    switch (m_kind) {
    case Kind::preset:
        paintPreset(painter, box);
        break;
    case Kind::chip:
        paintChip(painter, box);
        break;
    case Kind::swatch:
        paintSwatch(painter, box);
        break;
    case Kind::iconTile:
        paintIconTile(painter, box);
        break;
    }
    if (hasFocus()) {
        // The keyboard focus: a ring just outside the tile in the accent colour.
        QPen ring(palette().color(QPalette::Link), 2);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        const QRectF outer = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (m_kind == Kind::swatch)
            painter.drawEllipse(outer);
        else
            painter.drawRoundedRect(outer, kRadius + 1, kRadius + 1);
    }
}

void ChoiceTile::paintPreset(QPainter& painter, const QRectF& box) {
    const QPalette& pal = palette();
    const QColor shown = readable(m_color);
    // When selected, the border is 2 px in the readable colour; otherwise it is 1 px in Midlight.
    painter.setPen(QPen(m_selected ? shown : pal.color(QPalette::Midlight), m_selected ? 2 : 1));
    painter.setBrush(m_selected ? AppColors::withOpacity(m_color, darkPalette() ? 0.3 : 0.12)
                                : pal.color(QPalette::Button));
    painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), kRadius, kRadius);

    // The icon sits in a 30-px band starting 10 px below the top; the label goes 8 px under it.
    const QRectF iconRect(box.left(), box.top() + 10, box.width(), 30);
    painter.setFont(Icons::font(28));
    painter.setPen(shown);
    painter.drawText(iconRect, Qt::AlignCenter, m_iconName);

    QFont name = font();
    name.setBold(m_selected);
    const QFontMetrics metrics(name);
    const QString tick = QStringLiteral("check_circle");
    // The tick is as tall as a text line and takes up room only when the tile is selected.
    const int tickSize = m_selected ? metrics.height() : 0;
    // Width for the label is the box minus 16 px of padding, minus the tick and its 4-px gap.
    // Example: a 146-px box with an 18-px tick leaves 108 px before elision.
    const int available = int(box.width()) - 16 - (tickSize ? tickSize + 4 : 0);
    const QString label = metrics.elidedText(text(), Qt::ElideRight, available);
    const int labelWidth = metrics.horizontalAdvance(label);
    // Centres the label and tick together as one group, not the label alone.
    const qreal left = box.center().x() - (labelWidth + (tickSize ? tickSize + 4 : 0)) / 2.0;
    const QRectF textRect(left, iconRect.bottom() + 8, labelWidth, metrics.height());
    painter.setFont(name);
    painter.setPen(pal.color(QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, label);
    if (m_selected) {
        // The glyph is drawn 2 points smaller than its square, so it fits inside the square.
        painter.setFont(Icons::font(tickSize - 2));
        painter.setPen(shown);
        painter.drawText(QRectF(textRect.right() + 4, textRect.top(), tickSize, tickSize),
                         Qt::AlignCenter, tick);
    }
}

void ChoiceTile::paintChip(QPainter& painter, const QRectF& box) {
    const QPalette& pal = palette();
    const QColor shown = readable(m_color);
    // A radius of half the height makes the ends fully round.
    const qreal radius = box.height() / 2;
    if (m_selected) {
        painter.setPen(QPen(shown, 1.5));
        painter.setBrush(AppColors::withOpacity(m_color, darkPalette() ? 0.3 : 0.14));
    } else {
        painter.setPen(Qt::NoPen);
        const QColor text = pal.color(QPalette::WindowText);
        painter.setBrush(AppColors::withOpacity(text, darkPalette() ? 0.14 : 0.06));
    }
    painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), radius, radius);

    const qreal dot = 12;
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawEllipse(QRectF(box.left() + 12, box.center().y() - dot / 2, dot, dot));

    QFont label = font();
    label.setBold(m_selected);
    painter.setFont(label);
    painter.setPen(m_selected ? shown : pal.color(QPalette::WindowText));
    // The text starts after the dot and its 8-px gap, with 10 px kept free on the right.
    painter.drawText(box.adjusted(12 + dot + 8, 0, -10, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     text());
}

void ChoiceTile::paintSwatch(QPainter& painter, const QRectF& box) {
    // The disc sits 3 px inside the box. The 3-px selection ring is inset by half its width, so it
    // lies just inside the disc's edge.
    const QRectF circle = box.adjusted(3, 3, -3, -3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawEllipse(circle);
    if (m_selected) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle.adjusted(1.5, 1.5, -1.5, -1.5));
    }
}

void ChoiceTile::paintIconTile(QPainter& painter, const QRectF& box) {
    const QPalette& pal = palette();
    // Unlike the other kinds, the icon tile shows selection in the theme's accent, not in m_color.
    const QColor accent = pal.color(QPalette::Link);
    painter.setPen(QPen(m_selected ? accent : pal.color(QPalette::Midlight), m_selected ? 2 : 1));
    painter.setBrush(m_selected
                         ? QBrush(AppColors::withOpacity(pal.color(QPalette::Highlight), 0.14))
                         : QBrush(Qt::NoBrush));
    painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), kRadius, kRadius);
    painter.setFont(Icons::font(26));
    painter.setPen(m_selected ? accent : pal.color(QPalette::WindowText));
    painter.drawText(box, Qt::AlignCenter, m_iconName);
}
