#include "ui/style/colors.h"

#include <QPalette>
#include <QString>

namespace AppColors {

QColor dayColor(int daysRemaining) {
    if (daysRemaining <= 7)
        return QColor::fromRgb(0xE53935);
    if (daysRemaining <= 30)
        return QColor::fromRgb(0xFF9800);
    return QColor::fromRgb(0x43A047);
}

QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(float(opacity));
    return color;
}

QString cssColor(const QColor& color) {
    if (color.alpha() == 255)
        return color.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

bool isDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

QColor mix(const QColor& a, const QColor& b, double amount) {
    return QColor::fromRgbF(float(a.redF() * amount + b.redF() * (1 - amount)),
                            float(a.greenF() * amount + b.greenF() * (1 - amount)),
                            float(a.blueF() * amount + b.blueF() * (1 - amount)));
}

QColor inactiveFill(const QPalette& palette) {
    return isDark(palette) ? QColor::fromRgb(0x94A3B8) : QColor::fromRgb(0xCBD5E1);
}

} // namespace AppColors
