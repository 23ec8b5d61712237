/*
 * Builds the light and dark AppTheme for an accent colour and header style from a fixed slate
 * palette. Both factories follow the same order. setAccent runs first, then the soft flag is taken
 * from the header style it stored. After that come the surfaces, the header colours chosen per
 * style, the navigation bar and the cards. Fields that neither factory sets keep the defaults
 * declared in AppTheme.
 */
#include "core/theme/app_theme.h"

namespace {

// Takes a copy and replaces only its alpha, so the RGB of the passed colour is kept; 0.78 gives
// the accent at about 78% opacity.
QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(float(opacity));
    return color;
}

// Palette constants in ARGB form with a fully opaque alpha, shared by both factories.
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kSlate900 = QColor::fromRgba(0xFF0F172A);
const QColor kSlate800 = QColor::fromRgba(0xFF1E293B);
const QColor kSlate700 = QColor::fromRgba(0xFF334155);
const QColor kSlate500 = QColor::fromRgba(0xFF64748B);
const QColor kSlate400 = QColor::fromRgba(0xFF94A3B8);
const QColor kSlate300 = QColor::fromRgba(0xFFCBD5E1);
const QColor kSlate200 = QColor::fromRgba(0xFFE2E8F0);
const QColor kSlate100 = QColor::fromRgba(0xFFF1F5F9);
const QColor kSlate50 = QColor::fromRgba(0xFFF8FAFC);
const QColor kGrey = QColor::fromRgba(0xFF9E9E9E);

// headerGradientEnd is filled for every style, but headerGradient is true only for the gradient
// style, so only that style draws the diagonal.
void setAccent(AppTheme& theme, const QColor& accent, AppHeaderStyle headerStyle) {
    theme.headerStyle = headerStyle;
    theme.primary = accent;
    theme.onPrimary = kWhite;
    theme.headerGradient = headerStyle == AppHeaderStyle::gradient;
    theme.headerGradientEnd = withOpacity(accent, 0.78);
}

} // namespace

AppTheme AppTheme::lightTheme(const QColor& accent, AppHeaderStyle headerStyle) {
    AppTheme theme;
    setAccent(theme, accent, headerStyle);
    // Must follow setAccent, since isSoft reads the headerStyle that setAccent stores; only
    // softMatte counts as soft.
    const bool soft = theme.isSoft();
    theme.isDark = false;
    theme.surface = kWhite;
    theme.onSurface = kSlate900;
    theme.mutedText = kSlate500;
    theme.divider = kSlate200;
    theme.inputBackground = kSlate50;
    theme.pageBackground = soft ? kWhite : kSlate100;

    // Every enumerator has a case. themePrimary and gradient share the accent background, and the
    // gradient itself comes from headerGradient.
    switch (headerStyle) {
    case AppHeaderStyle::darkSlate:
        theme.headerBackground = kSlate900;
        theme.headerForeground = kWhite;
        theme.headerElevation = 2;
        break;
    case AppHeaderStyle::softMatte:
        theme.headerBackground = kSlate100;
        theme.headerForeground = kSlate900;
        // The matte header is flat and uses dark text on a light slate background, unlike the
        // other three styles.
        theme.headerElevation = 0;
        break;
    case AppHeaderStyle::themePrimary:
    case AppHeaderStyle::gradient:
        theme.headerBackground = accent;
        theme.headerForeground = kWhite;
        theme.headerElevation = 2;
        break;
    }

    theme.navigationBackground = soft ? kSlate100 : kWhite;
    theme.navigationIndicator = soft ? kSlate300 : withOpacity(accent, 0.18);
    theme.navigationSelectedForeground = soft ? kSlate900 : accent;

    theme.cardColor = soft ? kSlate50 : kWhite;
    // Black with a small alpha; the dark theme below uses a larger alpha so shadows stay visible
    // on dark surfaces.
    theme.cardShadow = QColor::fromRgba(0x14000000);
    theme.cardElevation = soft ? 0.5 : 2;
    theme.cardBorder = soft ? kSlate200 : withOpacity(kGrey, 0.15);
    return theme;
}

// Same steps as lightTheme. Here the header foreground is set once after the switch, so every
// style, softMatte included, gets white header text.
AppTheme AppTheme::darkTheme(const QColor& accent, AppHeaderStyle headerStyle) {
    AppTheme theme;
    setAccent(theme, accent, headerStyle);
    const bool soft = theme.isSoft();
    theme.isDark = true;
    theme.surface = kSlate800;
    theme.onSurface = kSlate100;
    theme.mutedText = kSlate400;
    theme.divider = kSlate700;
    theme.inputBackground = soft ? kSlate900 : QColor::fromRgba(0xFF18181B);
    theme.pageBackground = soft ? kSlate900 : QColor::fromRgba(0xFF09090B);

    switch (headerStyle) {
    case AppHeaderStyle::darkSlate:
        theme.headerBackground = QColor::fromRgba(0xFF090D16);
        theme.headerElevation = 2;
        break;
    case AppHeaderStyle::softMatte:
        theme.headerBackground = kSlate800;
        theme.headerElevation = 0;
        break;
    case AppHeaderStyle::themePrimary:
    case AppHeaderStyle::gradient:
        theme.headerBackground = accent;
        theme.headerElevation = 2;
        break;
    }
    theme.headerForeground = kWhite;

    theme.navigationBackground = soft ? kSlate800 : QColor::fromRgba(0xFF18181B);
    theme.navigationIndicator = soft ? kSlate700 : withOpacity(accent, 0.35);
    // White in all styles, whereas the light theme uses the accent or slate text.
    theme.navigationSelectedForeground = kWhite;

    // The card colour is the same for soft and non-soft styles; only elevation and border tell
    // them apart.
    theme.cardColor = kSlate800;
    theme.cardShadow = QColor::fromRgba(0x4D000000);
    theme.cardElevation = soft ? 0 : 2;
    theme.cardBorder = soft ? kSlate700 : withOpacity(kWhite, 0.10);
    return theme;
}
