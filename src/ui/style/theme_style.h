#pragma once

#include "core/theme/app_theme.h"

#include <QPalette>
#include <QString>

class QWidget;

// Turns an AppTheme into the application's palette and style sheet. Screens do not set
// colours or font sizes of their own: they give widgets a role (the `role` property) and the
// style sheet, regenerated on every theme or font-scale change, does the rest.
namespace Style {

// Body text size in logical pixels before the font scale.
constexpr int kBodyPx = 14;

namespace Role {
// Text
inline constexpr char title[] = "title";           // 17 px bold, page titles
inline constexpr char heading[] = "heading";       // 15 px bold, section headings
inline constexpr char subheading[] = "subheading"; // 13 px semi-bold
inline constexpr char caption[] = "caption";       // 12 px, muted colour
inline constexpr char muted[] = "muted";           // body size, muted colour
inline constexpr char accent[] = "accent";         // primary colour, semi-bold
// Containers
inline constexpr char page[] = "page";           // page background
inline constexpr char card[] = "card";           // card colour, border and radius
inline constexpr char appHeader[] = "appHeader"; // header bar; its labels and buttons follow it
inline constexpr char divider[] = "divider";     // 1-pixel line (QFrame)
inline constexpr char navRail[] = "navRail";
inline constexpr char navBar[] = "navBar";
inline constexpr char banner[] = "banner";         // the new-version banner
inline constexpr char successBox[] = "successBox"; // green tinted box with green bold text
// Buttons and inputs
inline constexpr char primaryButton[] = "primaryButton"; // filled with the primary colour
inline constexpr char textButton[] = "textButton";       // flat, primary colour text
inline constexpr char headerAction[] = "headerAction";   // icon button inside an appHeader
inline constexpr char navItem[] = "navItem";             // checkable tab of rail or bar
inline constexpr char fab[] = "fab";                     // floating add button
inline constexpr char headerSearch[] = "headerSearch";   // borderless field in an appHeader
} // namespace Role

// Gives `widget` a role and re-polishes it so the style sheet applies at once.
void setRole(QWidget* widget, const char* role);

// A pixel size times the font scale, rounded.
int scaledPx(int px, double fontScale);

// The accent for text, icons and thin lines: the primary colour, lightened in the dark theme
// where a deep accent would vanish into the background.
QColor accentText(const AppTheme& theme);
QPalette palette(const AppTheme& theme);
QString styleSheet(const AppTheme& theme, double fontScale);

} // namespace Style
