#pragma once

#include <QProxyStyle>

// Fusion with the behaviour people expect of desktop controls: a click on a slider's track
// moves the handle there, and arrows are thin chevrons in the text colour instead of bevelled
// triangles.
class DesktopStyle : public QProxyStyle {
public:
    DesktopStyle();

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};
