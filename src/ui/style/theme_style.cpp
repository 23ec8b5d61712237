#include "ui/style/theme_style.h"

#include "ui/style/colors.h"

#include <QMap>
#include <QStyle>
#include <QWidget>

#include <cmath>

namespace {

using AppColors::cssColor;
using AppColors::withOpacity;

// ${name} placeholders are filled from `values`.
QString fill(QString text, const QMap<QString, QString>& values) {
    for (auto it = values.begin(); it != values.end(); ++it)
        text.replace(QLatin1String("${") + it.key() + QLatin1Char('}'), it.value());
    return text;
}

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
)QSS";

} // namespace

namespace Style {

void setRole(QWidget* widget, const char* role) {
    widget->setProperty("role", QString::fromLatin1(role));
    // A widget not yet polished gets the style when it is first shown; polishing it here too
    // would double the cost of building a screen.
    if (widget->testAttribute(Qt::WA_WState_Polished)) {
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    }
}

int scaledPx(int px, double fontScale) {
    return int(std::lround(px * fontScale));
}

QPalette palette(const AppTheme& theme) {
    QPalette palette;
    const QColor muted = theme.mutedText;
    palette.setColor(QPalette::Window, theme.pageBackground);
    palette.setColor(QPalette::WindowText, theme.onSurface);
    palette.setColor(QPalette::Base, theme.surface);
    palette.setColor(QPalette::AlternateBase, theme.inputBackground);
    palette.setColor(QPalette::Text, theme.onSurface);
    palette.setColor(QPalette::PlaceholderText, muted);
    palette.setColor(QPalette::Button, theme.cardColor);
    palette.setColor(QPalette::ButtonText, theme.onSurface);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Highlight, theme.primary);
    palette.setColor(QPalette::HighlightedText, theme.onPrimary);
    palette.setColor(QPalette::Link, accentText(theme));
    palette.setColor(QPalette::ToolTipBase, theme.isDark ? QColor(0xE2E8F0) : QColor(0x334155));
    palette.setColor(QPalette::ToolTipText, theme.isDark ? QColor(0x0F172A) : QColor(Qt::white));
    palette.setColor(QPalette::Light, theme.cardColor.lighter(120));
    palette.setColor(QPalette::Midlight, theme.divider);
    palette.setColor(QPalette::Mid, theme.divider.darker(110));
    palette.setColor(QPalette::Dark, theme.divider.darker(140));
    palette.setColor(QPalette::Shadow, theme.cardShadow);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, withOpacity(theme.onSurface, 0.38));
    return palette;
}

QColor accentText(const AppTheme& theme) {
    if (!theme.isDark)
        return theme.primary;
    const QColor p = theme.primary;
    constexpr double mix = 0.55; // towards white
    return QColor::fromRgbF(float(p.redF() + (1 - p.redF()) * mix),
                            float(p.greenF() + (1 - p.greenF()) * mix),
                            float(p.blueF() + (1 - p.blueF()) * mix));
}

QString styleSheet(const AppTheme& theme, double fontScale) {
    const auto px = [fontScale](int size) { return QString::number(scaledPx(size, fontScale)); };
    const QColor headerFg = theme.headerForeground;
    QString headerBg = cssColor(theme.headerBackground);
    if (theme.headerGradient) {
        headerBg = QStringLiteral("qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:1 %2)")
                       .arg(cssColor(theme.primary), cssColor(theme.headerGradientEnd));
    }
    const QMap<QString, QString> values{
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
    };
    return fill(QString::fromUtf8(kSheet), values);
}

} // namespace Style
