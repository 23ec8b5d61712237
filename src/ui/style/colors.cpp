#include "ui/style/colors.h"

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

} // namespace AppColors
