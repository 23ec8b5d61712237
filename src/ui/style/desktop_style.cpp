/*
 * Fusion is adjusted through a proxy: one style hint is changed, and the four arrow primitives are
 * drawn as stroked chevrons. Every other element and hint is passed on to Fusion unchanged.
 */
#include "ui/style/desktop_style.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

DesktopStyle::DesktopStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int DesktopStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const {
    // Returning the left button for this hint makes a left click on a slider's track jump the
    // handle to the click point instead of paging.
    if (hint == SH_Slider_AbsoluteSetButtons)
        return Qt::LeftButton;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void DesktopStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    const bool arrow = element == PE_IndicatorArrowDown || element == PE_IndicatorArrowUp ||
                       element == PE_IndicatorArrowLeft || element == PE_IndicatorArrowRight;
    // Non-arrow primitives, and arrows without an option to size them, go to Fusion.
    if (!arrow || !option) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QRectF box = option->rect;
    // The chevron's half-width is a quarter of the box's shorter side: a 16x12 box gives 3, so the
    // chevron is 6 px wide and 3 px tall.
    const qreal half = std::min(box.width(), box.height()) / 4.0;
    // Boxes whose shorter side is under 6 px would give a chevron too small to read, so Fusion's
    // arrow is drawn instead.
    if (half < 1.5) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QPointF c = box.center();
    QPainterPath chevron;
    switch (element) {
    case PE_IndicatorArrowDown:
        chevron.moveTo(c.x() - half, c.y() - half / 2);
        chevron.lineTo(c.x(), c.y() + half / 2);
        chevron.lineTo(c.x() + half, c.y() - half / 2);
        break;
    case PE_IndicatorArrowUp:
        chevron.moveTo(c.x() - half, c.y() + half / 2);
        chevron.lineTo(c.x(), c.y() - half / 2);
        chevron.lineTo(c.x() + half, c.y() + half / 2);
        break;
    case PE_IndicatorArrowLeft:
        chevron.moveTo(c.x() + half / 2, c.y() - half);
        chevron.lineTo(c.x() - half / 2, c.y());
        chevron.lineTo(c.x() + half / 2, c.y() + half);
        break;
    // Only the four arrow elements reach this switch, so the default case draws the right arrow.
    default:
        chevron.moveTo(c.x() - half / 2, c.y() - half);
        chevron.lineTo(c.x() + half / 2, c.y());
        chevron.lineTo(c.x() - half / 2, c.y() + half);
        break;
    }
    // A disabled control takes the text colour from the Disabled group, so its arrow dims with its
    // text.
    const QPalette::ColorGroup group =
        option->state & State_Enabled ? QPalette::Active : QPalette::Disabled;
    // save and restore keep the pen, brush and antialiasing from leaking into later drawing with
    // this painter.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(option->palette.color(group, QPalette::ButtonText), 1.6, Qt::SolidLine,
                         Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(chevron);
    painter->restore();
}
