#pragma once

#include "core/theme/app_theme.h"

#include <QFont>
#include <QPalette>
#include <QString>

class QVariant;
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

// Form feedback
inline constexpr char errorText[] = "errorText";   // small text in the error colour
inline constexpr char understood[] = "understood"; // small muted text: what a field was read as

// --- Settings, categories and appearance screens ---
inline constexpr char dangerButton[] = "dangerButton";   // filled red: wipe, delete, disable
inline constexpr char outlineButton[] = "outlineButton"; // framed, primary text: secondary action
inline constexpr char entryButton[] = "entryButton";     // a card-like row that opens a screen
inline constexpr char segment[] = "segment";             // checkable part of a segmented toggle
inline constexpr char dangerCard[] = "dangerCard";       // a card tinted red (reset)
inline constexpr char dangerText[] = "dangerText";       // red label
inline constexpr char successText[] = "successText";     // green label
inline constexpr char tag[] = "tag";                     // small grey pill ("Varsayılan")
// A small pill whose colour follows its `state` property: idle, syncing, offline, success,
// error (the sync states).
inline constexpr char statusBadge[] = "statusBadge";
// An icon button inside a card (glyph text); `tone` "danger" makes it red, "muted" grey.
inline constexpr char iconButton[] = "iconButton";
// --- end of settings screens ---
// --- Calendar and analytics ---
inline constexpr char chip[] = "chip";         // small rounded pill, tinted with the primary colour
inline constexpr char positive[] = "positive"; // green, semi-bold (paid figures)
inline constexpr char bigFigure[] = "bigFigure"; // 26 px bold, primary colour (year total)
// iconButton (above) also serves these screens
inline constexpr char plainList[] = "plainList"; // item view without its own background
// --- end calendar and analytics ---
// --- Dashboard and lists ---
// A row of a popup menu built from widgets; `current` "true" marks the chosen entry.
inline constexpr char menuRow[] = "menuRow";
inline constexpr char menuText[] = "menuText";     // the text of a menuRow (bold when current)
inline constexpr char filterChip[] = "filterChip"; // checkable pill of a status filter
// A combo box whose arrow the widget paints itself (the sheet hides the native one).
inline constexpr char filterCombo[] = "filterCombo";
inline constexpr char countBadge[] = "countBadge"; // body-sized primary pill ("8 Kalem")
// A tinted box of a total; `tone` paid, pending, overdue or idle colours it and its labels,
// `narrow` "true" makes its text smaller.
inline constexpr char totalBox[] = "totalBox";
inline constexpr char totalText[] = "totalText";
// The title bar of the selection mode: primary fill, white text and icon buttons.
inline constexpr char selectionHeader[] = "selectionHeader";
inline constexpr char pageList[] = "pageList"; // plainList inset like a page's content
inline constexpr char semibold[] = "semibold"; // body size, semi-bold
// Semi-bold text in the colour of a due date; `due` from dueTone() picks it.
inline constexpr char dueText[] = "dueText";
inline constexpr char emptyText[] = "emptyText"; // 15 px grey, the text of an empty list
// Glyph labels (Icons::setGlyph without a colour) take their colour from `tint`: "primary"
// (above), "urgent" (red), "grey", "faint" (muted, lighter).
// --- end Dashboard and lists ---
// --- Forms, dialogs and sheets ---
// Many of these take a `tone` property; the sheet lists the tones each one knows.
// Labels of any role: `tone` success, paid, danger, warning, grey, info, teal, primary or amber
// colours the text.
inline constexpr char strong[] = "strong";             // body size, bold (also money)
inline constexpr char smallText[] = "smallText";       // 12 px, text colour
inline constexpr char summaryTitle[] = "summaryTitle"; // 20 px bold
inline constexpr char figure[] = "figure";             // 16 px bold (amounts)
inline constexpr char categoryLine[] = "categoryLine"; // 13 px, coloured by Style::tint
inline constexpr char outlineChip[] = "outlineChip";   // framed pill label
// A small pill; `tone` info, success, danger (white text on the colour) or stopped.
inline constexpr char badge[] = "badge";
// A filled dialog button with white text; `tone` success, warning, danger, dangerDeep, primary.
inline constexpr char filledButton[] = "filledButton";
// The pay / reopen button of an instalment; `tone` pay, paid or resume.
inline constexpr char rowAction[] = "rowAction";
inline constexpr char menuButton[] = "menuButton"; // tool button whose menu needs no arrow
inline constexpr char pickerBox[] = "pickerBox";   // button that shows a value and opens a picker
inline constexpr char linkButton[] = "linkButton"; // small muted button, underlined on hover
inline constexpr char agreementButton[] = "agreementButton"; // blue whatever the accent
// A round label: number circle of an instalment (`tone` paid, pending, cancelled), number of a
// preview row (`tone` success for the last), the guide's icon (`tone` info, success, purple,
// orange, danger), a category's icon (coloured by Style::tint).
inline constexpr char numberDisc[] = "numberDisc";
inline constexpr char previewNumber[] = "previewNumber";
inline constexpr char guideBadge[] = "guideBadge";
inline constexpr char categoryDisc[] = "categoryDisc";
// A tinted box; `tone` warning, amber or info.
inline constexpr char noticeBox[] = "noticeBox";
inline constexpr char tintedCard[] = "tintedCard"; // card in a colour of Style::tint
// The lock screen's texts; the message takes `tone` danger when the PIN was wrong.
inline constexpr char authTitle[] = "authTitle";
inline constexpr char authMessage[] = "authMessage";
inline constexpr char authLockout[] = "authLockout";
// --- end Forms, dialogs and sheets ---
} // namespace Role

// Marks a field as holding text the form cannot use (red border) or clears the mark.
void setInvalid(QWidget* field, bool invalid);

// Gives `widget` a role and re-polishes it so the style sheet applies at once.
void setRole(QWidget* widget, const char* role);

// A pixel size times the font scale, rounded.
int scaledPx(int px, double fontScale);

// The accent for text, icons and thin lines: the primary colour, lightened in the dark theme
// where a deep accent would vanish into the background.
QColor accentText(const AppTheme& theme);
QPalette palette(const AppTheme& theme);
QString styleSheet(const AppTheme& theme, double fontScale);

// --- Dashboard and lists ---
// Sets a property the style sheet selects on (`tone`, `current`, `narrow`, ...) and, when it
// changed, re-polishes `widget` and everything in it so rules on descendants follow too.
void setLook(QWidget* widget, const char* property, const QVariant& value);

// The font for text a widget paints itself: `base` (the widget's font, which carries the font
// scale) at `px` logical pixels of the unscaled 14-pixel body size.
QFont paintFont(const QFont& base, int px, int weight = QFont::Normal);

// The `due` value of a dueText label for a due date `daysRemaining` days away: "soon", "near"
// or "later" (the colours of AppColors::dayColor).
QString dueTone(int daysRemaining);

// Rich text: `html` in `color` (which may be a category's own colour), e.g. a legend's dot "●".
// `px` (0: the surrounding size) is scaled like paintFont from `base`.
QString colorSpan(const QColor& color, const QString& html, const QFont& base = {}, int px = 0);
// --- end Dashboard and lists ---
// Sets the `tone` property the sheet selects on (see the roles) and re-polishes.
void setTone(QWidget* widget, const char* tone);

// Colours `widget` with a colour from the user's data (a category's own colour): a faint
// background and a border for a tintedCard, the background of a categoryDisc, else the text.
// Shape and size still come from the widget's role.
void tint(QWidget* widget, const QColor& color);

// The error colour of the theme: red, lightened on a dark page.
QColor errorColor(bool dark);

// `font` (a widget's font, already scaled) times `factor`.
QFont scaledFont(const QFont& font, double factor);

} // namespace Style
