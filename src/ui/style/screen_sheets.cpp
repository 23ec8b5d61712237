/*
 * Builds the screen-specific part of the application's Qt style sheet: three constant QSS
 * templates (settings screens, dashboard and lists, forms and dialogs) plus generated rules for
 * the total boxes, and the values for the ${name} placeholders in them. ScreenSheets::rules()
 * joins the templates and generated rules into one string, and ScreenSheets::values() merges three
 * per-section maps computed from the AppTheme and a font scale. Neither function fills in
 * placeholders; a caller pairs the two results to do that. Some placeholders, such as ${text},
 * ${primary}, ${card}, ${caption}, ${grey} and ${error}, get no entry in these maps, so their
 * values must come from the caller's own map.
 */
#include "ui/style/screen_sheets.h"

#include "ui/style/colors.h"
#include "ui/style/theme_style.h"

#include <cmath>
#include <utility>

namespace {

using AppColors::cssColor;
using AppColors::withOpacity;

// --- Settings, categories and appearance screens ---
// Every control of these screens shows where the keyboard focus is.
const char kSettingsSheet[] = R"QSS(
QPushButton[role="segment"], QPushButton[role="outlineButton"], QPushButton[role="entryButton"],
QPushButton[role="dangerButton"], QPushButton[role="primaryButton"], QPushButton[role="textButton"] {
    outline: none; }
QPushButton[role="primaryButton"], QPushButton[role="dangerButton"] {
    border: 2px solid transparent; }
QPushButton[role="primaryButton"]:focus, QPushButton[role="dangerButton"]:focus,
QPushButton[role="textButton"]:focus { border: 2px solid ${focus}; border-radius: 10px; }
QPushButton[role="dangerButton"] { color: white; background: ${danger}; border-radius: 10px;
    padding: 8px 18px; font-weight: 700; }
QPushButton[role="dangerButton"]:hover { background: ${dangerHover}; }
QPushButton[role="dangerButton"]:disabled { color: ${disabledText}; background: ${disabledBg}; }
QPushButton[role="outlineButton"] { color: ${primaryText}; background: transparent;
    border: 1px solid ${primaryBorder}; border-radius: 10px; padding: 8px 14px; font-weight: 600; }
QPushButton[role="outlineButton"]:hover { background: ${primarySoft}; }
QPushButton[role="outlineButton"]:focus { border: 2px solid ${focus}; }
QPushButton[role="outlineButton"]:disabled { color: ${disabledText}; border-color: ${disabledBg}; }
QPushButton[role="entryButton"] { background: ${card}; border: 1px solid ${cardBorder};
    border-radius: 10px; text-align: left; padding: 0; }
QPushButton[role="entryButton"]:hover { background: ${primarySoft}; }
QPushButton[role="entryButton"]:focus { border: 2px solid ${focus}; }
QPushButton[role="entryButton"] QLabel { background: transparent; border: none; }
QPushButton[role="segment"] { color: ${text}; background: ${input}; border: 1px solid ${divider};
    border-radius: 8px; padding: 7px 10px; font-weight: 600; }
QPushButton[role="segment"]:hover { background: ${primarySoft}; }
QPushButton[role="segment"]:checked { color: ${onPrimary}; background: ${primary};
    border-color: ${primary}; }
QPushButton[role="segment"]:focus { border: 2px solid ${focus}; }
*[role="dangerCard"] { background: ${dangerSoft}; border: 1px solid ${dangerBorder};
    border-radius: 10px; }
*[role="dangerCard"] QLabel { background: transparent; border: none; }
*[role="dangerCard"] QLabel[role="heading"], QLabel[role="dangerText"] { color: ${dangerText}; }
*[role="successBox"] { background: ${successSoft}; border: 1px solid ${successBorder};
    border-radius: 10px; }
*[role="successBox"] QLabel { background: transparent; border: none; }
QLabel[role="successText"] { color: ${successText}; font-weight: 600; }
QLabel[role="tag"] { color: ${muted}; background: ${tagBg}; border-radius: 6px;
    padding: 1px 6px; font-size: ${caption}px; font-weight: 600; }
QLabel[role="statusBadge"] { color: white; border-radius: 9px; padding: 2px 10px;
    font-size: ${caption}px; font-weight: 700; background: ${stateIdle}; }
QLabel[role="statusBadge"][state="syncing"] { background: ${stateSyncing}; }
QLabel[role="statusBadge"][state="offline"] { background: ${stateOffline}; }
QLabel[role="statusBadge"][state="success"] { background: ${stateSuccess}; }
QLabel[role="statusBadge"][state="error"] { background: ${stateError}; }
QPushButton[role="textButton"][tone="danger"] { color: ${dangerText}; }
QPushButton[role="textButton"][tone="danger"]:hover { background: ${dangerSoft}; }
QToolButton[role="iconButton"] { color: ${primaryText}; background: transparent; border: none;
    border-radius: 18px; padding: 4px; }
QToolButton[role="iconButton"][tone="danger"] { color: ${dangerText}; }
QToolButton[role="iconButton"][tone="muted"] { color: ${muted}; }
QToolButton[role="iconButton"]:hover { background: ${primarySoft}; }
QToolButton[role="iconButton"]:focus { border: 2px solid ${focus}; }
QToolButton[role="fab"] { border: 2px solid transparent; }
QToolButton[role="fab"]:focus { border: 2px solid ${onPrimary}; }
QComboBox:focus { border: 2px solid ${focus}; }
QLineEdit:focus { border: 2px solid ${focus}; }
QRadioButton:focus, QCheckBox:focus { color: ${primaryText}; }
)QSS";

// Values for kSettingsSheet's placeholders. They depend only on the theme, not on the font scale.
// Soft fills are more opaque on a dark theme (danger 0.16 against 0.06, success 0.18 against
// 0.08). Text tones there are brightened with QColor::lighter, which multiplies the HSV value by
// factor/100. Borders keep one opacity (0.45) in both themes.
QMap<QString, QString> settingsSheetValues(const AppTheme& theme) {
    // Local copies so each palette colour is read once and reused for the fill, border, text and
    // status-badge entries derived from it.
    const QColor danger = AppColors::error;
    // The same success colour feeds successSoft, successBorder, successText and stateSuccess, so
    // the success box and the success badge stay one hue.
    const QColor success = AppColors::success;
    // The focus ring and primaryBorder both start from Style::accentText(theme). Outline buttons
    // therefore show the same hue at 0.6 when idle and at full strength when focused.
    return {
        {QStringLiteral("focus"), cssColor(Style::accentText(theme))},
        {QStringLiteral("danger"), cssColor(danger)},
        {QStringLiteral("dangerHover"), cssColor(AppColors::errorDark)},
        {QStringLiteral("dangerSoft"), cssColor(withOpacity(danger, theme.isDark ? 0.16 : 0.06))},
        {QStringLiteral("dangerBorder"), cssColor(withOpacity(danger, 0.45))},
        {QStringLiteral("dangerText"), cssColor(theme.isDark ? danger.lighter(150) : danger)},
        {QStringLiteral("successSoft"), cssColor(withOpacity(success, theme.isDark ? 0.18 : 0.08))},
        {QStringLiteral("successBorder"), cssColor(withOpacity(success, 0.45))},
        {QStringLiteral("successText"), cssColor(theme.isDark ? success.lighter(170) : success)},
        {QStringLiteral("primaryBorder"), cssColor(withOpacity(Style::accentText(theme), 0.6))},
        {QStringLiteral("tagBg"), cssColor(withOpacity(theme.mutedText, 0.18))},
        {QStringLiteral("stateIdle"), cssColor(AppColors::grey.darker(120))},
        {QStringLiteral("stateSyncing"), cssColor(AppColors::info)},
        {QStringLiteral("stateOffline"), cssColor(AppColors::warning)},
        {QStringLiteral("stateSuccess"), cssColor(success)},
        {QStringLiteral("stateError"), cssColor(danger)},
    };
}
// --- end of settings screens ---

// --- Dashboard and lists ---
const char kDashboardSheet[] = R"QSS(
QWidget[role="menuRow"] { border-radius: 6px; }
QWidget[role="menuRow"]:hover { background: ${primarySoft}; }
QWidget[role="menuRow"] QLabel { color: ${text}; }
QWidget[role="menuRow"][current="true"] QLabel { color: ${primaryText}; }
QWidget[role="menuRow"][current="true"] QLabel[role="menuText"] { font-weight: 700; }

QPushButton[role="filterChip"] { color: ${text}; background: ${card}; border: 1px solid ${chipBorder};
    border-radius: 18px; padding: 6px 16px; font-weight: 600; }
QPushButton[role="filterChip"]:hover { background: ${chipHover}; }
QPushButton[role="filterChip"]:checked { color: ${onFill}; background: ${chipAccent};
    border: 1px solid ${chipAccent}; font-weight: 700; }
QComboBox[role="filterCombo"] { padding-right: 32px; }
QComboBox[role="filterCombo"]::drop-down { border: none; width: 32px; }
QComboBox[role="filterCombo"]::down-arrow { image: none; width: 0; }
QToolButton[role="textButton"] { color: ${primaryText}; background: transparent; border: none;
    font-weight: 600; padding: 4px 8px; border-radius: 8px; }
QToolButton[role="textButton"]:hover { background: ${primarySoft}; }

QLabel[role="countBadge"] { color: ${primaryText}; background: ${countBadgeBg}; border-radius: 10px;
    padding: 3px 10px; font-weight: 700; }
*[role="totalBox"] { border-radius: 8px; }
QLabel[role="totalText"] { font-weight: 600; font-size: ${body}px; }
*[role="totalBox"][narrow="true"] QLabel[role="totalText"] { font-size: ${caption}px; }

*[role="selectionHeader"] { background: ${primary}; }
*[role="selectionHeader"] QLabel { color: ${onFill}; background: transparent; }
*[role="selectionHeader"] QToolButton { color: ${onFill}; background: transparent; border: none;
    border-radius: 20px; }
*[role="selectionHeader"] QToolButton:hover { background: ${onFillHover}; }

QAbstractItemView[role="pageList"] { background: transparent; border: none; padding: 12px 16px; }
QLabel[role="emptyText"] { color: ${grey}; font-size: ${emptyText}px; }
QLabel[role="semibold"] { font-weight: 600; }
QLabel[role="dueText"] { font-weight: 600; }
QLabel[role="dueText"][due="soon"], QLabel[tint="urgent"] { color: ${red}; }
QLabel[role="dueText"][due="near"] { color: ${amber}; }
QLabel[role="dueText"][due="later"] { color: ${green}; }
QLabel[tint="grey"] { color: ${grey}; }
QLabel[tint="faint"] { color: ${faint}; }
)QSS";

// The total boxes' colours, one tone each: a tinted fill, a border and darker (light theme)
// or lighter (dark theme) text and icon.
QString totalBoxRules(const AppTheme& theme) {
    // The idle tone is one fixed colour per theme rather than a palette entry, chosen by
    // theme.isDark.
    const QColor idle = theme.isDark ? QColor::fromRgb(0x94A3B8) : QColor::fromRgb(0x757575);
    // Each pair is a value of the box's `tone` property and its base colour. Adding a tone here is
    // enough to give boxes with that property value their colours.
    const std::pair<const char*, QColor> tones[] = {
        {"paid", AppColors::green},
        {"pending", AppColors::blue},
        {"overdue", AppColors::red},
        {"idle", idle},
    };
    // Accumulates plain QSS text with no placeholders, because every colour is resolved here from
    // the theme.
    QString rules;
    // Each tone yields exactly two rules: one for the box and one for the labels inside it.
    for (const auto& [tone, color] : tones) {
        // For the tone "paid" this produces the selector *[role="totalBox"][tone="paid"].
        // QLatin1String wraps the char* literal so that arg() accepts it.
        const QString box =
            QStringLiteral("*[role=\"totalBox\"][tone=\"%1\"]").arg(QLatin1String(tone));
        // The text moves away from the tinted fill: lighter(135) raises the HSV value by 35 % on a
        // dark theme, and darker(115) divides it by 1.15 on a light one.
        const QColor text = theme.isDark ? color.lighter(135) : color.darker(115);
        // The box rule sets a 10 % fill and a 30 % border of the tone's colour. The corner radius
        // comes from kDashboardSheet's *[role="totalBox"] rule, which this rule does not override.
        rules +=
            box + QStringLiteral(" { background: %1; border: 1px solid %2; }\n")
                      .arg(cssColor(withOpacity(color, 0.10)), cssColor(withOpacity(color, 0.30)));
        // This descendant rule colours every QLabel in the box, glyph labels as well as
        // QLabel[role="totalText"]. The narrow rule in kDashboardSheet changes only the font size,
        // so the two rules do not conflict.
        rules += box + QStringLiteral(" QLabel { color: %1; }\n").arg(cssColor(text));
    }
    // With the four tones above, the result is eight lines: two rules per tone, each ending in a
    // newline.
    return rules;
}

// Values for kDashboardSheet's placeholders. Colours depend on theme.isDark and theme.isSoft().
// The two font sizes, body and emptyText, are passed through Style::scaledPx with fontScale, so
// only they change when the font scale changes.
QMap<QString, QString> dashboardSheetValues(const AppTheme& theme, double fontScale) {
    // The soft-matte header style gives the chips a slate accent instead of the primary colour.
    const QColor slate = theme.isDark ? QColor::fromRgb(0x475569) : QColor::fromRgb(0x334155);
    // chipHover is derived from chipAccent, not from the primary colour. The hover tint (8 %)
    // therefore follows the same soft-or-primary choice as the checked chip fill.
    const QColor chipAccent = theme.isSoft() ? slate : theme.primary;
    // Used only for the count badge background: 18 % of the accent on a dark theme and 12 % on a
    // light one. The badge text uses ${primaryText} from outside this map.
    const QColor accent = Style::accentText(theme);
    // The chip border is a fixed colour per theme rather than theme.divider, so it does not change
    // with the divider colour.
    return {
        {QStringLiteral("chipAccent"), cssColor(chipAccent)},
        {QStringLiteral("chipBorder"),
         cssColor(theme.isDark ? QColor::fromRgb(0x475569) : QColor::fromRgb(0xD9DEE5))},
        {QStringLiteral("chipHover"), cssColor(withOpacity(chipAccent, 0.08))},
        {QStringLiteral("onFillHover"), cssColor(withOpacity(AppColors::onFill, 0.16))},
        {QStringLiteral("countBadgeBg"), cssColor(withOpacity(accent, theme.isDark ? 0.18 : 0.12))},
        {QStringLiteral("red"), cssColor(AppColors::red)},
        {QStringLiteral("amber"), cssColor(AppColors::amber)},
        {QStringLiteral("green"), cssColor(AppColors::green)},
        {QStringLiteral("faint"), cssColor(withOpacity(theme.mutedText, 0.6))},
        {QStringLiteral("body"), QString::number(Style::scaledPx(Style::kBodyPx, fontScale))},
        {QStringLiteral("emptyText"), QString::number(Style::scaledPx(15, fontScale))},
    };
}
// --- end Dashboard and lists ---
// --- Forms, dialogs and sheets ---
const char kFormsDialogsSheet[] = R"QSS(
QLabel[role="strong"] { font-weight: 700; }
QLabel[role="smallText"] { font-size: ${caption}px; }
QLabel[role="summaryTitle"] { font-size: ${summaryTitle}px; font-weight: 700; }
QLabel[role="figure"] { font-size: ${figure}px; font-weight: 700; }
QLabel[role="categoryLine"] { font-size: ${subheading}px; }
QLabel[role="outlineChip"] { border: 1px solid ${mid}; border-radius: 14px; padding: 4px 10px; }
QLabel[tone="success"] { color: ${toneSuccess}; }
QLabel[tone="paid"] { color: ${tonePaid}; }
QLabel[tone="danger"] { color: ${dangerText}; }
QLabel[tone="warning"] { color: ${toneWarning}; }
QLabel[tone="grey"] { color: ${toneGrey}; }
QLabel[tone="info"] { color: ${toneInfo}; }
QLabel[tone="teal"] { color: ${toneTeal}; }
QLabel[tone="primary"] { color: ${primaryText}; }
QLabel[tone="amber"] { color: ${toneAmber}; }

QLabel[role="badge"] { color: ${onFill}; border-radius: 8px; padding: 2px 8px;
    font-size: ${badge}px; font-weight: 700; }
QLabel[role="badge"][tone="info"] { background: ${info}; }
QLabel[role="badge"][tone="success"] { background: ${success}; }
QLabel[role="badge"][tone="danger"] { background: ${danger}; }
QLabel[role="badge"][tone="stopped"] { color: ${dangerDeep}; background: ${stoppedBg}; }

QPushButton[role="filledButton"] { color: ${onFill}; border: none; border-radius: 8px;
    padding: 8px 16px; font-weight: 700; }
QPushButton[role="filledButton"][tone="success"] { background: ${success}; }
QPushButton[role="filledButton"][tone="success"]:hover { background: ${successHover}; }
QPushButton[role="filledButton"][tone="success"]:disabled { background: ${successFaded}; }
QPushButton[role="filledButton"][tone="warning"] { background: ${warning}; }
QPushButton[role="filledButton"][tone="warning"]:hover { background: ${warningHover}; }
QPushButton[role="filledButton"][tone="warning"]:disabled { background: ${warningFaded}; }
QPushButton[role="filledButton"][tone="danger"] { background: ${danger}; }
QPushButton[role="filledButton"][tone="danger"]:hover { background: ${dangerFillHover}; }
QPushButton[role="filledButton"][tone="danger"]:disabled { background: ${dangerFaded}; }
QPushButton[role="filledButton"][tone="dangerDeep"] { background: ${dangerDeep}; }
QPushButton[role="filledButton"][tone="dangerDeep"]:hover { background: ${dangerDeepHover}; }
QPushButton[role="filledButton"][tone="dangerDeep"]:disabled { background: ${dangerDeepFaded}; }
QPushButton[role="filledButton"][tone="primary"] { background: ${primary}; }
QPushButton[role="filledButton"][tone="primary"]:hover { background: ${primaryFillHover}; }
QPushButton[role="filledButton"][tone="primary"]:disabled { background: ${primaryFaded}; }

QPushButton[role="rowAction"] { border: none; border-radius: 6px; padding: 4px 12px;
    font-size: ${caption}px; font-weight: 700; }
QPushButton[role="rowAction"][tone="pay"] { color: ${payText}; background: ${payBg}; }
QPushButton[role="rowAction"][tone="paid"] { color: ${onFill}; background: ${success}; }
QPushButton[role="rowAction"][tone="resume"] { color: ${info}; background: ${infoSoft}; }
QToolButton[role="menuButton"]::menu-indicator { image: none; width: 0; }
QToolButton[role="headerAction"][tone="danger"] { color: ${headerDanger}; }
QPushButton[role="pickerBox"] { text-align: left; padding: 10px 12px; border-radius: 10px;
    background: ${input}; border: 1px solid ${divider}; font-weight: 600; }
QPushButton[role="pickerBox"]:hover { border-color: ${primary}; }
QPushButton[role="linkButton"] { color: ${muted}; background: transparent; border: none;
    font-size: ${caption}px; padding: 6px; }
QPushButton[role="linkButton"]:hover { text-decoration: underline; }
QPushButton[role="linkButton"]:disabled { color: ${linkDisabled}; }
QPushButton[role="agreementButton"] { color: ${onFill}; background: ${agreement}; border: none;
    border-radius: 10px; font-weight: 700; padding: 10px; }
QPushButton[role="agreementButton"]:disabled { color: ${agreementOffText};
    background: ${agreementOff}; }
QPushButton[role="entryButton"]:disabled { background: transparent; }
*[role="entryButton"] QLabel:disabled { color: ${entryDisabled}; }

QPushButton[chip="true"] { background: transparent; border: 1px solid ${mid};
    border-radius: 15px; padding: 5px 12px; }
QPushButton[chip="true"]:hover { background: ${input}; }
QPushButton[chip="true"]:checked { background: ${primary}; color: ${onPrimary};
    border-color: ${primary}; font-weight: 600; }
QPushButton[typeButton="true"] { background: ${input}; border: 1px solid ${divider};
    border-radius: 10px; padding: 10px 6px; font-weight: 600; }
QPushButton[typeButton="true"]:checked { background: ${primary}; color: ${onFill};
    border-color: ${primary}; }
DateBox { background: ${input}; border: 1px solid ${divider}; border-radius: 10px;
    text-align: left; }
DateBox:hover { border-color: ${primary}; }

QLabel[role="numberDisc"] { border-radius: 19px; font-weight: 700; }
QLabel[role="numberDisc"][tone="paid"] { color: ${successDeep}; background: ${paidDisc}; }
QLabel[role="numberDisc"][tone="pending"] { color: ${warning}; background: ${pendingDisc}; }
QLabel[role="numberDisc"][tone="cancelled"] { color: ${grey}; background: ${greyDisc}; }
QLabel[role="previewNumber"] { border-radius: 12px; font-size: ${badge}px; font-weight: 700;
    color: ${text}; background: ${input}; }
QLabel[role="previewNumber"][tone="success"] { color: ${onFill}; background: ${success}; }
QLabel[role="guideBadge"] { border-radius: 22px; }
QLabel[role="guideBadge"][tone="info"] { color: ${info}; background: ${infoDisc}; }
QLabel[role="guideBadge"][tone="success"] { color: ${success}; background: ${successDisc}; }
QLabel[role="guideBadge"][tone="purple"] { color: ${purple}; background: ${purpleDisc}; }
QLabel[role="guideBadge"][tone="orange"] { color: ${orange}; background: ${orangeDisc}; }
QLabel[role="guideBadge"][tone="danger"] { color: ${danger}; background: ${dangerDisc}; }
QLabel[role="categoryDisc"] { color: ${onFill}; border-radius: 24px; }

QFrame[role="noticeBox"] { border-radius: 10px; }
QFrame[role="noticeBox"][tone="warning"] { background: ${orangeBox}; border: 1px solid ${orangeLine};
    border-radius: 12px; }
QFrame[role="noticeBox"][tone="amber"] { background: ${amberBox}; border: 1px solid ${amberLine}; }
QFrame[role="noticeBox"][tone="info"] { background: ${infoBox}; border: 1px solid ${infoLine}; }
QFrame[role="tintedCard"] { border-radius: 14px; }
*[role="banner"][rounded="true"] { border-radius: 10px; }
*[role="card"][tone="cancelled"] { background: ${cancelledRow}; }

QLabel[role="authTitle"] { font-size: ${authTitle}px; font-weight: 700; }
QLabel[role="authMessage"] { font-size: ${authMessage}px; color: ${muted}; }
QLabel[role="authMessage"][tone="danger"] { font-weight: 700; color: ${error}; }
QLabel[role="authLockout"] { font-size: ${authLockout}px; font-weight: 700; color: ${error}; }
)QSS";

// Values for kFormsDialogsSheet's placeholders. Sizes are scaled by the local px lambda. Colours
// are either AppColors constants, colours derived from them by the hover, faded and disc helpers,
// or fixed RGB values that are the same in both themes (stoppedBg, headerDanger, agreement and the
// paid and pending discs).
QMap<QString, QString> formsSheetValues(const AppTheme& theme, double fontScale) {
    using namespace AppColors;
    // Multiplies a base size by fontScale and rounds to the nearest integer. For example, badge 11
    // at scale 1.15 gives 12.65, which becomes 13, and summaryTitle 20 gives 23. The auth sizes
    // are first scaled up from Style::kBodyPx (×2.2, ×1.25, ×1.2) and then rounded here.
    const auto px = [fontScale](double size) {
        return QString::number(int(std::lround(size * fontScale)));
    };
    // The flag selects the brighter text tones used on a dark theme. For toneWarning it switches
    // to orange, and toneAmber is darkened only on the light theme.
    const bool dark = theme.isDark;
    // The hover shade of a filled button: QColor::darker(115) divides the HSV value by 1.15. Every
    // filled tone (success, warning, danger, dangerDeep and primary) uses it.
    const auto hover = [](const QColor& c) { return cssColor(c.darker(115)); };
    // The disabled fill of a filled button: the same colour at 40 % opacity, so a disabled button
    // keeps its hue.
    const auto faded = [](const QColor& c) { return cssColor(withOpacity(c, 0.4)); };
    // The 14 % tinted disc behind a guideBadge glyph, drawn in the full colour. paidDisc,
    // pendingDisc and greyDisc are set separately.
    const auto disc = [](const QColor& c) { return cssColor(withOpacity(c, 0.14)); };
    // Keys must match the ${name} spellings in kFormsDialogsSheet exactly. A key that is absent
    // here and absent from the other maps leaves its placeholder unfilled by these functions.
    return {
        {QStringLiteral("summaryTitle"), px(20)},
        {QStringLiteral("figure"), px(16)},
        {QStringLiteral("badge"), px(11)},
        {QStringLiteral("authTitle"), px(Style::kBodyPx * 2.2)},
        {QStringLiteral("authMessage"), px(Style::kBodyPx * 1.25)},
        {QStringLiteral("authLockout"), px(Style::kBodyPx * 1.2)},
        {QStringLiteral("mid"), cssColor(theme.divider.darker(110))},
        {QStringLiteral("success"), cssColor(success)},
        {QStringLiteral("successDeep"), cssColor(successDark)},
        {QStringLiteral("warning"), cssColor(warning)},
        {QStringLiteral("info"), cssColor(info)},
        {QStringLiteral("purple"), cssColor(purple)},
        {QStringLiteral("orange"), cssColor(orange)},
        {QStringLiteral("dangerDeep"), cssColor(errorDark)},
        {QStringLiteral("toneSuccess"), cssColor(dark ? success.lighter(170) : success)},
        {QStringLiteral("tonePaid"), cssColor(dark ? success.lighter(170) : successDark)},
        {QStringLiteral("toneWarning"), cssColor(dark ? orange : warning)},
        {QStringLiteral("toneGrey"), cssColor(grey)},
        {QStringLiteral("toneInfo"), cssColor(dark ? info.lighter(160) : info)},
        {QStringLiteral("toneTeal"), cssColor(dark ? teal.lighter(170) : teal)},
        {QStringLiteral("toneAmber"), cssColor(dark ? noticeAmber : noticeAmber.darker(115))},
        {QStringLiteral("stoppedBg"), cssColor(QColor::fromRgb(0xFFCDD2))},
        {QStringLiteral("successHover"), hover(success)},
        {QStringLiteral("successFaded"), faded(success)},
        {QStringLiteral("warningHover"), hover(warning)},
        {QStringLiteral("warningFaded"), faded(warning)},
        {QStringLiteral("dangerFillHover"), hover(error)},
        {QStringLiteral("dangerFaded"), faded(error)},
        {QStringLiteral("dangerDeepHover"), hover(errorDark)},
        {QStringLiteral("dangerDeepFaded"), faded(errorDark)},
        {QStringLiteral("primaryFillHover"), hover(theme.primary)},
        {QStringLiteral("primaryFaded"), faded(theme.primary)},
        {QStringLiteral("payText"), cssColor(dark ? theme.onSurface : QColor::fromRgb(0x263238))},
        {QStringLiteral("payBg"),
         cssColor(dark ? withOpacity(theme.onSurface, 0.14) : QColor::fromRgb(0xE0E0E0))},
        {QStringLiteral("infoSoft"), cssColor(withOpacity(info, 0.12))},
        {QStringLiteral("headerDanger"), cssColor(QColor::fromRgb(0xEF5350))},
        {QStringLiteral("linkDisabled"), cssColor(withOpacity(theme.onSurface, 0.3))},
        {QStringLiteral("agreement"), cssColor(QColor::fromRgb(0x1565C0))},
        {QStringLiteral("agreementOff"), cssColor(QColor::fromRgb(0xBDBDBD))},
        {QStringLiteral("agreementOffText"), cssColor(QColor::fromRgb(0xF5F5F5))},
        {QStringLiteral("entryDisabled"), cssColor(withOpacity(theme.onSurface, 0.38))},
        {QStringLiteral("paidDisc"), cssColor(QColor::fromRgb(0xC8E6C9))},
        {QStringLiteral("pendingDisc"), cssColor(QColor::fromRgb(0xFFECB3))},
        {QStringLiteral("greyDisc"), cssColor(withOpacity(grey, 0.2))},
        {QStringLiteral("infoDisc"), disc(info)},
        {QStringLiteral("successDisc"), disc(success)},
        {QStringLiteral("purpleDisc"), disc(purple)},
        {QStringLiteral("orangeDisc"), disc(orange)},
        {QStringLiteral("dangerDisc"), disc(error)},
        {QStringLiteral("orangeBox"), cssColor(withOpacity(orange, 0.1))},
        {QStringLiteral("orangeLine"), cssColor(withOpacity(orange, 0.4))},
        {QStringLiteral("amberBox"), cssColor(withOpacity(noticeAmber, 0.12))},
        {QStringLiteral("amberLine"), cssColor(withOpacity(noticeAmber, 0.45))},
        {QStringLiteral("infoBox"), cssColor(withOpacity(info, 0.1))},
        {QStringLiteral("infoLine"), cssColor(withOpacity(info, 0.35))},
        {QStringLiteral("cancelledRow"), cssColor(withOpacity(grey, 0.18))},
    };
}
// --- end Forms, dialogs and sheets ---

} // namespace

namespace ScreenSheets {

// The order matters: in Qt style sheets, when two rules have the same specificity, the one that
// comes later wins. The generated total-box rules sit after the dashboard template and before the
// forms template. Only totalBoxRules depends on the theme here; the three templates are constant,
// and the theme reaches them only through placeholder values.
QString rules(const AppTheme& theme) {
    // Each raw literal is converted from UTF-8 separately and then concatenated. Every template
    // starts and ends with a newline, so no rule runs into the next.
    return QString::fromUtf8(kSettingsSheet) + QString::fromUtf8(kDashboardSheet) +
           totalBoxRules(theme) + QString::fromUtf8(kFormsDialogsSheet);
}

// Builds one lookup table for all three templates. The settings map ignores fontScale; only the
// dashboard and forms maps use it.
QMap<QString, QString> values(const AppTheme& theme, double fontScale) {
    // Starts from the settings map, whose danger and dangerText entries are also used by the forms
    // template.
    QMap<QString, QString> values = settingsSheetValues(theme);
    // QMap::insert with a whole map replaces the value of any key already present. For a repeated
    // key, a later map would therefore override an earlier one. The keys of the three maps shown
    // do not overlap.
    values.insert(dashboardSheetValues(theme, fontScale));
    // Inserted last, so on a repeated key the forms values would take precedence.
    values.insert(formsSheetValues(theme, fontScale));
    // Returned by value. Each call recomputes every entry from the theme and scale passed in.
    return values;
}

} // namespace ScreenSheets
