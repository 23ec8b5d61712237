/*
 * Builds the application-wide Qt style sheet text from a theme and a font scale. Three fixed rule
 * templates in this file and the rules from ScreenSheets are joined. Every ${name} placeholder in
 * them is then replaced from one map of theme-derived values: colours already turned into CSS
 * colour text, and font sizes already scaled to whole pixels. Most rules select on dynamic
 * properties such as role, tint, invalid, tone or vertical, so screens get their look by setting
 * those properties rather than their own sheets. The output depends only on the theme and the
 * scale, so equal inputs always give identical text.
 */
#include "ui/style/theme_style.h"

#include "ui/style/colors.h"
#include "ui/style/screen_sheets.h"

#include <QMap>

namespace {

using AppColors::cssColor;
using AppColors::withOpacity;

// ${name} placeholders are filled from `values`.
QString fill(QString text, const QMap<QString, QString>& values) {
    // Every occurrence of each key is replaced, one key at a time in the map's sorted key order. A
    // ${name} with no entry in the map is left in the output as written.
    for (auto it = values.begin(); it != values.end(); ++it)
        text.replace(QLatin1String("${") + it.key() + QLatin1Char('}'), it.value());
    // The template arrives by value, so the constant text is never changed and the filled copy is
    // returned.
    return text;
}

// General rules keyed mostly on the role property that Style::setRole sets. Labels inside a card
// get a transparent background and no border so they do not repeat the card's frame. A vertical
// divider swaps the 1-px height cap for a 1-px width cap and lifts max-height to Qt's largest
// widget size. The fab shares the primary button's fill but is rounder. The two nested widgets
// under a QScrollArea are made transparent so the page background shows through the scrolled
// content.
const char kSheet[] = R"QSS(
QWidget { color: ${text}; }
QToolTip { color: ${tooltipText}; background: ${tooltipBg}; border: none; padding: 4px 8px;
    border-radius: 4px; font-size: ${small}px; }

*[role="page"] { background: ${page}; }
QLabel[role="title"] { font-size: ${title}px; font-weight: 700; }
QLabel[role="heading"] { font-size: ${heading}px; font-weight: 700; }
QLabel[role="subheading"] { font-size: ${subheading}px; font-weight: 600; }
QLabel[role="caption"] { font-size: ${caption}px; color: ${muted}; }
QLabel[role="muted"] { color: ${muted}; }
QLabel[role="accent"] { color: ${primaryText}; font-weight: 600; }
QLabel[tint="primary"] { color: ${primaryText}; }

*[role="card"] { background: ${card}; border: 1px solid ${cardBorder}; border-radius: 10px; }
*[role="card"] QLabel { background: transparent; border: none; }
QFrame[role="divider"] { background: ${divider}; border: none; min-height: 1px; max-height: 1px; }
QFrame[role="divider"][vertical="true"] { min-height: 0; max-height: 16777215;
    min-width: 1px; max-width: 1px; }

*[role="appHeader"] { background: ${headerBg}; border: none; }
*[role="appHeader"] QLabel { color: ${headerFg}; background: transparent; }
*[role="appHeader"] QLabel[role="title"] { font-size: ${title}px; font-weight: 700; }
QToolButton[role="headerAction"] { color: ${headerFg}; background: transparent; border: none;
    border-radius: 20px; padding: 6px; }
QToolButton[role="headerAction"]:hover { background: ${headerHover}; }
QToolButton[role="headerAction"]:pressed { background: ${headerPressed}; }
QToolButton[role="headerAction"]::menu-indicator { image: none; width: 0; }
QLineEdit[role="headerSearch"] { color: ${headerFg}; background: transparent; border: none;
    font-size: ${search}px; selection-background-color: ${headerPressed}; }

*[role="navRail"], *[role="navBar"] { background: ${navBg}; border: none; }
QToolButton[role="navItem"] { color: ${muted}; background: transparent; border: none;
    border-radius: 14px; padding: 6px 4px; font-size: ${caption}px; font-weight: 500; }
QToolButton[role="navItem"]:hover { background: ${navHover}; }
QToolButton[role="navItem"]:checked { color: ${navSelected}; background: ${navIndicator};
    font-weight: 700; }

QPushButton[role="primaryButton"], QToolButton[role="fab"] { color: ${onPrimary};
    background: ${primary}; border: none; border-radius: 10px; padding: 8px 18px;
    font-weight: 700; }
QToolButton[role="fab"] { border-radius: 16px; padding: 10px; }
QPushButton[role="primaryButton"]:hover, QToolButton[role="fab"]:hover { background: ${primaryHover}; }
QPushButton[role="primaryButton"]:disabled { color: ${disabledText}; background: ${disabledBg}; }
QPushButton[role="textButton"] { color: ${primaryText}; background: transparent; border: none;
    padding: 6px 10px; font-weight: 600; }
QPushButton[role="textButton"]:hover { background: ${primarySoft}; border-radius: 8px; }

*[role="banner"] { background: ${bannerBg}; border: none; }
*[role="banner"] QLabel { color: ${bannerFg}; background: transparent; }
QLabel[role="successBox"] { color: ${successFg}; background: ${successBg};
    border: 1px solid ${successBorder}; border-radius: 10px; padding: 10px 12px; font-weight: 700; }

QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QDateEdit, QTimeEdit, QComboBox {
    background: ${input}; border: 1px solid ${inputBorder}; border-radius: 8px; padding: 6px 8px;
    selection-background-color: ${primary}; selection-color: ${onPrimary}; }
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QComboBox:focus { border: 1px solid ${primary}; }
QTabBar::tab { padding: 10px 16px; background: transparent; color: ${muted}; border: none;
    border-bottom: 2px solid transparent; }
QTabBar::tab:selected { color: ${primaryText}; border-bottom: 2px solid ${primary}; font-weight: 700; }
QTabWidget::pane { border: none; }
QScrollArea { border: none; background: transparent; }
QScrollArea > QWidget > QWidget { background: transparent; }
QMenu { background: ${card}; border: 1px solid ${cardBorder}; padding: 4px; }
QMenu::item { padding: 8px 24px 8px 12px; border-radius: 6px; }
QMenu::item:selected { background: ${primarySoft}; }
QMenu::icon { padding-left: 8px; }
QDialog { background: ${card}; }

/* --- Calendar and analytics --- */
QLabel[role="chip"] { color: ${primaryText}; background: ${primarySoft}; border-radius: 10px;
    padding: 3px 10px; font-size: ${caption}px; font-weight: 600; }
QLabel[role="positive"] { color: ${positive}; font-weight: 700; }
QLabel[role="bigFigure"] { color: ${primaryText}; font-size: ${bigFigure}px; font-weight: 800; }
QToolButton[role="iconButton"] { background: transparent; border: none; border-radius: 18px;
    padding: 6px; }
QToolButton[role="iconButton"]:hover { background: ${primarySoft}; }
QAbstractItemView[role="plainList"] { background: transparent; border: none; }
/* --- end calendar and analytics --- */
)QSS";

// Form feedback and the date picker, kept apart from the general rules above.
const char kFormSheet[] = R"QSS(
QLabel[role="errorText"] { color: ${error}; font-size: ${caption}px; }
QLabel[role="understood"] { color: ${muted}; font-size: ${caption}px; }
QLineEdit[invalid="true"] { border: 1px solid ${error}; }
QLineEdit[invalid="true"]:focus { border: 2px solid ${error}; }

QCalendarWidget QWidget#qt_calendar_navigationbar { background: ${primary}; }
QCalendarWidget QToolButton { color: ${onPrimary}; background: transparent; border: none;
    border-radius: 6px; padding: 4px 8px; font-weight: 700; }
QCalendarWidget QToolButton:hover { background: ${onPrimarySoft}; }
QCalendarWidget QToolButton::menu-indicator { image: none; width: 0; }
QCalendarWidget QSpinBox { color: ${text}; background: ${input}; }
)QSS";

// The stock controls in the flat look of the cards: no bevels, no arrow buttons. The combo's
// arrow is DesktopStyle's chevron: an image here would go through the image reader's format
// probe, which loads every image-format plug-in (and Qt Svg) at the first paint.
const char kControlsSheet[] = R"QSS(
QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right;
    width: 20px; border: none; background: transparent; }
QComboBox::down-arrow { width: 12px; height: 12px; }
QComboBox QAbstractItemView { background: ${card}; border: 1px solid ${cardBorder};
    selection-background-color: ${primarySoft}; selection-color: ${text}; outline: none; }

QScrollBar:vertical { background: transparent; width: 12px; margin: 0; border: none; }
QScrollBar:horizontal { background: transparent; height: 12px; margin: 0; border: none; }
QScrollBar::handle { background: ${scrollHandle}; border-radius: 4px; margin: 2px; }
QScrollBar::handle:hover, QScrollBar::handle:pressed { background: ${scrollHandleHover}; }
QScrollBar::handle:vertical { min-height: 32px; }
QScrollBar::handle:horizontal { min-width: 32px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none;
    background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }

QSlider:horizontal { min-height: 26px; }
QSlider::groove:horizontal { height: 4px; border-radius: 2px; background: ${sliderTrack}; }
QSlider::sub-page:horizontal { height: 4px; border-radius: 2px; background: ${primary}; }
QSlider::handle:horizontal { width: 18px; height: 18px; margin: -7px 0; border-radius: 9px;
    background: ${primary}; border: 2px solid ${card}; }
QSlider::handle:horizontal:hover { background: ${primaryHover}; }

QRadioButton::indicator { width: 16px; height: 16px; border-radius: 9px;
    border: 1px solid ${radioBorder}; background: ${input}; }
QRadioButton::indicator:checked { border: 5px solid ${primary}; background: ${onPrimary};
    width: 8px; height: 8px; }
QRadioButton::indicator:disabled { border-color: ${disabledBg}; }
)QSS";

} // namespace

namespace Style {

QString styleSheet(const AppTheme& theme, double fontScale) {
    // Example: with fontScale 1.25, heading 15 becomes lround(18.75) = 19, inserted as the text
    // "19".
    const auto px = [fontScale](int size) { return QString::number(scaledPx(size, fontScale)); };
    // Kept as a QColor because the header's hover and pressed overlays are derived from it below.
    const QColor headerFg = theme.headerForeground;
    // A plain colour unless the theme asks for a gradient.
    QString headerBg = cssColor(theme.headerBackground);
    // With a gradient, headerBackground is not used at all. The header runs diagonally from the
    // primary colour at the top-left corner to headerGradientEnd at the bottom-right.
    if (theme.headerGradient) {
        headerBg = QStringLiteral("qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:1 %2)")
                       .arg(cssColor(theme.primary), cssColor(theme.headerGradientEnd));
    }
    // The keys are the placeholder names used in the templates, and each value is ready-to-insert
    // CSS text. primaryHover is the primary made 15% lighter on dark themes and 10% darker on
    // light ones, since QColor's lighter and darker take percentages. The soft, disabled, header
    // hover and pressed, nav hover, scroll, slider and radio colours are a base colour at the
    // given alpha fraction, e.g. primary at 0.12 for primarySoft. Other fixed colours are chosen
    // by isDark. title uses the theme's header title size as a pixel count. caption and small both
    // scale from 12. inputBorder reuses the divider colour.
    QMap<QString, QString> values{
        {QStringLiteral("text"), cssColor(theme.onSurface)},
        {QStringLiteral("muted"), cssColor(theme.mutedText)},
        {QStringLiteral("page"), cssColor(theme.pageBackground)},
        {QStringLiteral("card"), cssColor(theme.cardColor)},
        {QStringLiteral("cardBorder"), cssColor(theme.cardBorder)},
        {QStringLiteral("divider"), cssColor(theme.divider)},
        {QStringLiteral("primary"), cssColor(theme.primary)},
        {QStringLiteral("primaryText"), cssColor(accentText(theme))},
        {QStringLiteral("onPrimary"), cssColor(theme.onPrimary)},
        {QStringLiteral("primaryHover"),
         cssColor(theme.isDark ? theme.primary.lighter(115) : theme.primary.darker(110))},
        {QStringLiteral("primarySoft"), cssColor(withOpacity(theme.primary, 0.12))},
        {QStringLiteral("disabledText"), cssColor(withOpacity(theme.onSurface, 0.45))},
        {QStringLiteral("disabledBg"), cssColor(withOpacity(theme.onSurface, 0.12))},
        {QStringLiteral("headerBg"), headerBg},
        {QStringLiteral("headerFg"), cssColor(headerFg)},
        {QStringLiteral("headerHover"), cssColor(withOpacity(headerFg, 0.12))},
        {QStringLiteral("headerPressed"), cssColor(withOpacity(headerFg, 0.22))},
        {QStringLiteral("navBg"), cssColor(theme.navigationBackground)},
        {QStringLiteral("navIndicator"), cssColor(theme.navigationIndicator)},
        {QStringLiteral("navSelected"), cssColor(theme.navigationSelectedForeground)},
        {QStringLiteral("navHover"), cssColor(withOpacity(theme.onSurface, 0.06))},
        {QStringLiteral("bannerBg"), cssColor(theme.isDark ? QColor(0x1E3A5F) : QColor(0xE3F2FD))},
        {QStringLiteral("bannerFg"), cssColor(theme.isDark ? QColor(0xE3F2FD) : QColor(0x0D47A1))},
        {QStringLiteral("successFg"),
         cssColor(theme.isDark ? AppColors::success.lighter(170) : AppColors::successDark)},
        {QStringLiteral("successBg"), cssColor(withOpacity(AppColors::success, 0.12))},
        {QStringLiteral("successBorder"), cssColor(withOpacity(AppColors::success, 0.45))},
        {QStringLiteral("input"), cssColor(theme.inputBackground)},
        {QStringLiteral("inputBorder"), cssColor(theme.divider)},
        {QStringLiteral("tooltipBg"), cssColor(theme.isDark ? QColor(0xE2E8F0) : QColor(0x334155))},
        {QStringLiteral("tooltipText"),
         cssColor(theme.isDark ? QColor(0x0F172A) : QColor(Qt::white))},
        {QStringLiteral("title"), px(theme.headerTitlePointSize)},
        {QStringLiteral("heading"), px(15)},
        {QStringLiteral("subheading"), px(13)},
        {QStringLiteral("caption"), px(12)},
        {QStringLiteral("small"), px(12)},
        {QStringLiteral("search"), px(16)},
        {QStringLiteral("error"), cssColor(errorColor(theme.isDark))},
        {QStringLiteral("scrollHandle"), cssColor(withOpacity(theme.mutedText, 0.45))},
        {QStringLiteral("scrollHandleHover"), cssColor(withOpacity(theme.mutedText, 0.75))},
        {QStringLiteral("sliderTrack"), cssColor(withOpacity(theme.mutedText, 0.3))},
        {QStringLiteral("radioBorder"), cssColor(withOpacity(theme.mutedText, 0.8))},
        // Shared by the fragments below
        {QStringLiteral("onFill"), cssColor(AppColors::onFill)},
        {QStringLiteral("grey"), cssColor(AppColors::grey)},
        {QStringLiteral("onPrimarySoft"), cssColor(withOpacity(theme.onPrimary, 0.18))},
        // Calendar and analytics
        {QStringLiteral("positive"),
         cssColor(theme.isDark ? AppColors::success.lighter(150) : AppColors::success)},
        {QStringLiteral("bigFigure"), px(26)},
    };
    // Inserting a whole QMap replaces the values of keys present in both maps. ScreenSheets can
    // therefore override any name above as well as add its own.
    values.insert(ScreenSheets::values(theme, fontScale));
    // Order matters: in a Qt style sheet, a later rule wins over an earlier one of equal
    // specificity. The controls, form and screen rules therefore take precedence over the general
    // ones they restate. A single fill over the joined text lets ScreenSheets::rules use every
    // placeholder in the map, including the entries marked as shared.
    return fill(QString::fromUtf8(kSheet) + QString::fromUtf8(kControlsSheet) +
                    QString::fromUtf8(kFormSheet) + ScreenSheets::rules(theme),
                values);
}

} // namespace Style
