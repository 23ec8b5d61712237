#include "ui/style/colors.h"

#include <QString>

namespace AppColors {

QColor dayColor(int daysRemaining) {
    if (daysRemaining <= 7)
        return red;
    if (daysRemaining <= 30)
        return amber;
    return green;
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

// --- Dashboard and lists ---
QColor blend(const QColor& base, const QColor& over, double amount) {
    const auto mix = [amount](float a, float b) { return float(a + (b - a) * amount); };
    return QColor::fromRgbF(mix(base.redF(), over.redF()), mix(base.greenF(), over.greenF()),
                            mix(base.blueF(), over.blueF()));
}
// --- end Dashboard and lists ---

} // namespace AppColors
