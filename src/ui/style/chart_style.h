#pragma once

#include "core/theme/app_theme.h"
#include "ui/charts/expense_charts.h"

#include <QColor>

// Colours of what the calendar and the analytics screen paint themselves (the month grid,
// the payment rows, the charts), taken from the theme like the style sheet's.
namespace Style {

struct CalendarColors {
    QColor text;
    QColor muted;
    QColor card;
    QColor cardBorder;
    QColor hover;
    QColor selectedFill;
    QColor selectedBorder;
    QColor todayFill;
    QColor todayBorder;
    QColor todayText;
    QColor cellBorder;
    QColor pending; // a day with an unpaid instalment; the pay button of an unpaid row
    QColor allPaid; // a day whose instalments are all paid; the button of a paid row
    QColor today;   // the legend's "Bugün" dot
};

CalendarColors calendarColors(const AppTheme& theme);
// `base`: the font of the widget that shows the chart (it carries the font scale).
ChartColors chartColors(const AppTheme& theme, const QFont& base);

} // namespace Style
