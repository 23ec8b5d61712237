/*
 * Helpers that turn an AppTheme into Qt styling and let widgets switch their look through dynamic
 * properties. A change to a property that style-sheet selectors read has no effect until the style
 * unpolishes and polishes the widget again. setRole, setInvalid and setLook therefore re-polish
 * after setting the property, and setLook its descendants too. The palette, the accent and error
 * colours and the pixel-scaling helpers feed the generated sheet and the text widgets paint
 * themselves.
 */
#include "ui/style/theme_style.h"

#include "ui/style/colors.h"

#include <QFontInfo>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

using AppColors::cssColor;
using AppColors::withOpacity;

namespace Style {

void setRole(QWidget* widget, const char* role) {
    widget->setProperty("role", QString::fromLatin1(role));
    // A widget not yet polished gets the style when it is first shown; polishing it here too
    // would double the cost of building a screen.
    if (widget->testAttribute(Qt::WA_WState_Polished)) {
        // Unpolish then polish makes the style re-read the selectors for the new role.
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    }
}

void setInvalid(QWidget* field, bool invalid) {
    // An unset property reads as false, so clearing a field that was never marked returns here
    // without a re-polish.
    if (field->property("invalid").toBool() == invalid)
        return;
    field->setProperty("invalid", invalid);
    field->style()->unpolish(field);
    field->style()->polish(field);
    field->update();
}

int scaledPx(int px, double fontScale) {
    // Rounds half away from zero: 12 × 1.25 = 15 exactly, and 13 × 1.25 = 16.25 becomes 16.
    return int(std::lround(px * fontScale));
}

QPalette palette(const AppTheme& theme) {
    QPalette palette;
    const QColor muted = theme.mutedText;
    palette.setColor(QPalette::Window, theme.pageBackground);
    palette.setColor(QPalette::WindowText, theme.onSurface);
    palette.setColor(QPalette::Base, theme.surface);
    palette.setColor(QPalette::AlternateBase, theme.inputBackground);
    palette.setColor(QPalette::Text, theme.onSurface);
    palette.setColor(QPalette::PlaceholderText, muted);
    palette.setColor(QPalette::Button, theme.cardColor);
    palette.setColor(QPalette::ButtonText, theme.onSurface);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Highlight, theme.primary);
    palette.setColor(QPalette::HighlightedText, theme.onPrimary);
    palette.setColor(QPalette::Link, accentText(theme));
    palette.setColor(QPalette::ToolTipBase, theme.isDark ? QColor(0xE2E8F0) : QColor(0x334155));
    palette.setColor(QPalette::ToolTipText, theme.isDark ? QColor(0x0F172A) : QColor(Qt::white));
    palette.setColor(QPalette::Light, theme.cardColor.lighter(120));
    palette.setColor(QPalette::Midlight, theme.divider);
    palette.setColor(QPalette::Mid, theme.divider.darker(110));
    palette.setColor(QPalette::Dark, theme.divider.darker(140));
    palette.setColor(QPalette::Shadow, theme.cardShadow);
    // Disabled text roles use the surface text colour at 38% alpha. Every other role keeps, when
    // disabled, the colour set above for all groups.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, withOpacity(theme.onSurface, 0.38));
    return palette;
}

QColor accentText(const AppTheme& theme) {
    if (!theme.isDark)
        return theme.primary;
    const QColor p = theme.primary;
    constexpr double mix = 0.55; // towards white
    // Each channel moves 55% of the way to 1.0; e.g. red 0.2 becomes 0.2 + 0.8 × 0.55 = 0.64. The
    // result is fully opaque.
    return QColor::fromRgbF(float(p.redF() + (1 - p.redF()) * mix),
                            float(p.greenF() + (1 - p.greenF()) * mix),
                            float(p.blueF() + (1 - p.blueF()) * mix));
}

// --- Dashboard and lists ---
void setLook(QWidget* widget, const char* property, const QVariant& value) {
    if (widget->property(property) == value)
        return;
    widget->setProperty(property, value);
    if (!widget->testAttribute(Qt::WA_WState_Polished))
        return; // styled when first shown
    QStyle* style = widget->style();
    style->unpolish(widget);
    style->polish(widget);
    // Descendant selectors, such as a tone on a box that colours its labels, only re-evaluate on
    // the children when those are re-polished too.
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        style->unpolish(child);
        style->polish(child);
    }
    widget->update();
}

QFont paintFont(const QFont& base, int px, int weight) {
    // A font set in points has pixelSize −1, so QFontInfo supplies the pixel size it actually
    // resolves to.
    const int basePx = base.pixelSize() > 0 ? base.pixelSize() : QFontInfo(base).pixelSize();
    // Example: a base of 18 px gives scale 18/14 ≈ 1.286, so px 12 becomes lround(15.43) = 15. The
    // scale never drops below 0.6, and the size never below 8 px.
    const double scale = std::max(0.6, basePx / double(kBodyPx));
    QFont font = base;
    font.setPixelSize(std::max(8, int(std::lround(px * scale))));
    font.setWeight(QFont::Weight(weight));
    return font;
}

QString dueTone(int daysRemaining) {
    // Negative counts also fall in "soon". Thus 7 gives soon, 8 to 30 give near, and 31 gives
    // later.
    if (daysRemaining <= 7)
        return QStringLiteral("soon");
    if (daysRemaining <= 30)
        return QStringLiteral("near");
    return QStringLiteral("later");
}

QString colorSpan(const QColor& color, const QString& html, const QFont& base, int px) {
    QString style = QStringLiteral("color:") + cssColor(color);
    // html is inserted as given, so it may carry markup of its own.
    if (px > 0)
        style += QStringLiteral("; font-size:%1px").arg(paintFont(base, px).pixelSize());
    return QStringLiteral("<span style=\"%1\">%2</span>").arg(style, html);
}
// --- end Dashboard and lists ---

void setTone(QWidget* widget, const char* tone) {
    // Goes through setLook, so an unchanged tone costs no re-polish.
    setLook(widget, "tone", QString::fromLatin1(tone));
}

void tint(QWidget* widget, const QColor& color) {
    // The selector matches this widget alone: a sheet without one, or one that a tinted child
    // would match too, would colour the children as well.
    const QString key = QString::number(quintptr(widget), 16);
    widget->setProperty("tintKey", key);
    const QString role = widget->property("role").toString();
    QString rule;
    if (role == QLatin1String(Role::tintedCard)) {
        rule = QStringLiteral("background: %1; border: 1px solid %2;")
                   .arg(cssColor(withOpacity(color, 0.09)), cssColor(withOpacity(color, 0.3)));
    } else if (role == QLatin1String(Role::categoryDisc)) {
        rule = QStringLiteral("background: %1;").arg(cssColor(color));
    } else {
        rule = QStringLiteral("color: %1;").arg(cssColor(color));
    }
    // Replaces any sheet the widget had, so tinting again swaps the rule rather than adding one.
    widget->setStyleSheet(QStringLiteral("*[tintKey=\"%1\"] { %2 }").arg(key, rule));
}

QColor errorColor(bool dark) {
    return dark ? QColor::fromRgb(0xEF9A9A) : QColor::fromRgb(0xD32F2F);
}

QFont scaledFont(const QFont& font, double factor) {
    QFont scaled = font;
    // Keeps the unit the font was set in. Pixel sizes are rounded to whole pixels, and point sizes
    // stay fractional.
    if (font.pixelSize() > 0)
        scaled.setPixelSize(int(std::lround(font.pixelSize() * factor)));
    else
        scaled.setPointSizeF(font.pointSizeF() * factor);
    return scaled;
}

} // namespace Style
