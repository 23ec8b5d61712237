/*
 * Defines the ready-made appearance presets: a table of display data plus the three choices each
 * preset sets. The table is indexed by the preset's integer value. apply copies a row's mode,
 * accent and header style into a ThemeProvider through its public setters. isActive does not read
 * the table; it checks hand-written rules that are looser than what apply sets, so more than one
 * preset can show as active at once.
 */
#include "core/theme/appearance_presets.h"

#include "core/theme/theme_provider.h"

namespace {

// mode, theme and style are what apply sets; label, color and icon only describe the preset on
// screen.
struct PresetInfo {
    AppearancePreset preset;
    const char* label;
    QRgb color;
    const char* icon;
    AppThemeMode mode;
    AppColorTheme theme;
    AppHeaderStyle style;
};

// Row order must follow AppearancePreset, since info() indexes by position. A row's swatch colour
// is separate from its accent: nightSlate's swatch is not purple's accent colour.
const PresetInfo kPresets[] = {
    {AppearancePreset::corporateLight, "Kurumsal Sade (Açık)", 0xFF1E3A8A, "light_mode",
     AppThemeMode::light, AppColorTheme::navy, AppHeaderStyle::softMatte},
    {AppearancePreset::nightSlate, "Gece Arduvazı (Koyu)", 0xFF334155, "dark_mode",
     AppThemeMode::dark, AppColorTheme::purple, AppHeaderStyle::darkSlate},
    {AppearancePreset::emeraldFinance, "Zümrüt Finans", 0xFF15803D, "account_balance",
     AppThemeMode::light, AppColorTheme::green, AppHeaderStyle::themePrimary},
    {AppearancePreset::modernColorful, "Modern Renkli", 0xFF1565C0, "palette", AppThemeMode::light,
     AppColorTheme::blue, AppHeaderStyle::gradient},
};

const PresetInfo& info(AppearancePreset preset) {
    return kPresets[int(preset)];
}

} // namespace

namespace AppearancePresets {

const QList<AppearancePreset>& all() {
    static const QList<AppearancePreset> presets{
        AppearancePreset::corporateLight, AppearancePreset::nightSlate,
        AppearancePreset::emeraldFinance, AppearancePreset::modernColorful};
    return presets;
}

QString label(AppearancePreset preset) {
    return QString::fromUtf8(info(preset).label);
}

QColor color(AppearancePreset preset) {
    // QColor::fromRgb ignores the alpha byte of the QRgb, so the swatch is always opaque.
    return QColor::fromRgb(info(preset).color);
}

QString iconName(AppearancePreset preset) {
    return QString::fromLatin1(info(preset).icon);
}

// Rules per preset. corporateLight needs all three choices. nightSlate ignores the accent.
// emeraldFinance ignores the header style. modernColorful only needs themePrimary or gradient, in
// any mode and with any accent. For example, light, navy and themePrimary match only
// modernColorful.
bool isActive(AppearancePreset preset, AppThemeMode mode, AppColorTheme theme,
              AppHeaderStyle style) {
    switch (preset) {
    case AppearancePreset::corporateLight:
        return mode == AppThemeMode::light && theme == AppColorTheme::navy &&
               style == AppHeaderStyle::softMatte;
    case AppearancePreset::nightSlate:
        return mode == AppThemeMode::dark && style == AppHeaderStyle::darkSlate;
    case AppearancePreset::emeraldFinance:
        return mode == AppThemeMode::light && theme == AppColorTheme::green;
    case AppearancePreset::modernColorful:
        return style == AppHeaderStyle::gradient || style == AppHeaderStyle::themePrimary;
    }
    // Reached only for a value outside the declared enumerators.
    return false;
}

bool isActive(AppearancePreset preset, const ThemeProvider& provider) {
    return isActive(preset, provider.themeMode(), provider.colorTheme(), provider.headerStyle());
}

// Each setter emits changed and stores its own key, so observers see three updates. Between them
// they see mixed states, such as the new mode with the old accent.
void apply(AppearancePreset preset, ThemeProvider& provider) {
    const PresetInfo& chosen = info(preset);
    provider.setThemeMode(chosen.mode);
    provider.setColorTheme(chosen.theme);
    provider.setHeaderStyle(chosen.style);
}

} // namespace AppearancePresets
