#pragma once

#include <QColor>

class QPalette;
struct Category;

// Colours that mean the same in both themes: state, money and due-date signals.
namespace AppColors {

inline const QColor success = QColor::fromRgb(0x2E7D32);     // green
inline const QColor successDark = QColor::fromRgb(0x1B5E20); // dark green
inline const QColor error = QColor::fromRgb(0xD32F2F);       // red
inline const QColor errorDark = QColor::fromRgb(0xB71C1C);   // dark red
inline const QColor warning = QColor::fromRgb(0xE65100);     // dark orange
inline const QColor orange = QColor::fromRgb(0xFB8C00);
inline const QColor info = QColor::fromRgb(0x1976D2); // blue
inline const QColor purple = QColor::fromRgb(0x7B1FA2);
inline const QColor teal = QColor::fromRgb(0x00897B);
inline const QColor grey = QColor::fromRgb(0x9E9E9E);
inline const QColor neutral = QColor::fromRgb(0x323232); // snack without a state
inline const QColor slate = QColor::fromRgb(0x0F172A);

// The colour of a due date `daysRemaining` days away: red up to a week (today and overdue
// included), orange up to 30 days, green beyond.
QColor dayColor(int daysRemaining);

// A category's colour (grey when its stored colour cannot be read).
QColor categoryColor(const Category& category);

// `color` with the given opacity (0..1).
QColor withOpacity(QColor color, double opacity);

// "#AARRGGBB" for style sheets ("#RRGGBB" when opaque).
QString cssColor(const QColor& color);

// --- Dashboard and lists ---
// The due-date and total colours: red up to a week, amber up to 30 days, green beyond and for
// what is paid, blue for what is still to pay.
inline const QColor red = QColor::fromRgb(0xE53935);
inline const QColor amber = QColor::fromRgb(0xFF9800);
inline const QColor green = QColor::fromRgb(0x43A047);
inline const QColor blue = QColor::fromRgb(0x1E88E5);

// `base` with `amount` (0..1) of `over` mixed in: 0 gives `base`, 1 gives `over`.
QColor blend(const QColor& base, const QColor& over, double amount);
// --- end Dashboard and lists ---
// The deeper amber of notices and the lock's warnings.
inline const QColor noticeAmber = QColor::fromRgb(0xFFA000);
// Text, icons and switch knobs on a filled colour (buttons, selection header, active chip).
inline const QColor onFill = QColor::fromRgb(0xFFFFFF);
// The dimmed backdrop behind a sheet.
inline const QColor scrim = QColor::fromRgb(0, 0, 0, 82);

// For widgets that paint themselves: read from their palette, so they follow the theme.
bool isDark(const QPalette& palette);
// A disc or ring not filled in yet (the PIN dots): light slate, mid slate on a dark page.
QColor inactiveFill(const QPalette& palette);

} // namespace AppColors
