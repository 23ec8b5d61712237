/*
 * Helpers for the shared colour constants: due-date colouring, conversion to style-sheet text,
 * mixing, and palette-based checks for widgets that paint themselves.
 */
#include "ui/style/colors.h"

#include "data/models/category.h"

#include <QPalette>
#include <QString>

namespace AppColors {

// Thresholds are inclusive: 7 and any negative value give red, 8 through 30 give amber, and 31
// gives green.
QColor dayColor(int daysRemaining) {
    if (daysRemaining <= 7)
        return red;
    if (daysRemaining <= 30)
        return amber;
    return green;
}

QColor categoryColor(const Category& category) {
    return QColor::fromRgba(category.argbColor());
}

QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(float(opacity));
    return color;
}

QString cssColor(const QColor& color) {
    // An opaque colour keeps the short hex form; otherwise the alpha is written as its 0 to 255
    // integer.
    if (color.alpha() == 255)
        return color.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

// --- Dashboard and lists ---
QColor blend(const QColor& base, const QColor& over, double amount) {
    // Each channel is mixed linearly: amount 0.25 of white over black gives 0.25 in each channel.
    // The result is always opaque, whatever the inputs' alpha.
    const auto mix = [amount](float a, float b) { return float(a + (b - a) * amount); };
    return QColor::fromRgbF(mix(base.redF(), over.redF()), mix(base.greenF(), over.greenF()),
                            mix(base.blueF(), over.blueF()));
}
// --- end Dashboard and lists ---
bool isDark(const QPalette& palette) {
    // A window colour with lightness below 0.5 counts as a dark theme.
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

QColor inactiveFill(const QPalette& palette) {
    return isDark(palette) ? QColor::fromRgb(0x94A3B8) : QColor::fromRgb(0xCBD5E1);
}

} // namespace AppColors
