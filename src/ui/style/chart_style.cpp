/*
 * Builds the colour sets that the calendar and the charts paint with. The base colours come from
 * the AppTheme, and each isDark branch takes a fixed light-theme colour or a colour derived from
 * the dark theme's divider or lighter shades. Both functions fill a fresh struct and return it.
 */
#include "ui/style/chart_style.h"

#include "ui/style/colors.h"
#include "ui/style/theme_style.h"

namespace Style {

CalendarColors calendarColors(const AppTheme& theme) {
    CalendarColors colors;
    colors.text = theme.onSurface;
    colors.muted = theme.mutedText;
    colors.card = theme.cardColor;
    colors.cardBorder = theme.cardBorder;
    // Hover and selection use the primary colour at 8% and 20% opacity, so the card shows through
    // them.
    colors.hover = AppColors::withOpacity(theme.primary, 0.08);
    colors.selectedFill = AppColors::withOpacity(theme.primary, 0.2);
    colors.selectedBorder = accentText(theme);
    colors.today = AppColors::info;
    colors.todayFill =
        theme.isDark ? AppColors::withOpacity(AppColors::info, 0.25) : QColor::fromRgb(0xE3F2FD);
    colors.todayBorder = theme.isDark ? QColor::fromRgb(0x64B5F6) : AppColors::info;
    colors.todayText = theme.isDark ? QColor::fromRgb(0xBBDEFB) : QColor::fromRgb(0x0D47A1);
    // lighter(130) raises the dark divider's brightness by 30% so the cell lines stay visible on a
    // dark card.
    colors.cellBorder = theme.isDark ? theme.divider.lighter(130) : QColor::fromRgb(0xE0E0E0);
    colors.pending = AppColors::orange;
    colors.allPaid = theme.isDark ? QColor::fromRgb(0x66BB6A) : AppColors::success;
    return colors;
}

ChartColors chartColors(const AppTheme& theme, const QFont& base) {
    ChartColors colors;
    colors.primary = accentText(theme);
    // The inactive chart colour on a dark theme is 40% lighter than the divider.
    colors.inactive = theme.isDark ? theme.divider.lighter(140) : QColor::fromRgb(0xE0E0E0);
    colors.grid = theme.isDark ? theme.divider : QColor::fromRgb(0xEEEEEE);
    colors.axisText = theme.mutedText;
    colors.background = theme.cardColor;
    colors.sectionLabel = AppColors::onFill;
    colors.labelFont = paintFont(base, 11);
    return colors;
}

} // namespace Style
