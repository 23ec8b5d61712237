#pragma once

#include "core/theme/appearance.h"

#include <QColor>
#include <QList>
#include <QString>

class ThemeProvider;

// Ready-made combinations of theme mode, accent and header style, applied in one tap. Density
// and font size are not part of a preset.
enum class AppearancePreset { corporateLight, nightSlate, emeraldFinance, modernColorful };

namespace AppearancePresets {

const QList<AppearancePreset>& all(); // in the order the appearance screen lists them

QString label(AppearancePreset preset);
QColor color(AppearancePreset preset);
QString iconName(AppearancePreset preset); // Material icon name

// Whether the current choices match the preset. The tests overlap on purpose: with the default
// appearance "Modern Renkli" counts as active, and "Zümrüt Finans" with it when green is chosen.
bool isActive(AppearancePreset preset, AppThemeMode mode, AppColorTheme theme,
              AppHeaderStyle style);
bool isActive(AppearancePreset preset, const ThemeProvider& provider);

// Sets theme mode, colour theme and header style, in that order.
void apply(AppearancePreset preset, ThemeProvider& provider);

} // namespace AppearancePresets
