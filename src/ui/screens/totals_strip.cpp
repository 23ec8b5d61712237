/*
 * Shows the current year's totals: a planned total with an item-count badge, then paid, pending
 * and overdue boxes. refresh pulls YearTotals from the repository for today's year and rewrites
 * the texts, taking the visible item count from the caller. applyTheme restyles the badge, icons
 * and boxes from the theme. It runs when the theme changes, when the overdue state flips and when
 * the width crosses kNarrowWidth. Each box has a fixed colour, except that the overdue box uses a
 * theme grey while nothing is overdue.
 */
#include "ui/screens/totals_strip.h"

#include "core/theme/theme_provider.h"
#include "core/utils/clock.h"
#include "core/utils/currency_formatter.h"
#include "data/repositories/payment_repository.h"
#include "ui/style/colors.h"
#include "ui/style/icons.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/payment_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// applyTheme uses each box colour at 10% for the background and 30% for the border, and derives
// the text colour from it.
const QColor kPaidColor(0x43A047);
const QColor kPendingColor(0x1E88E5);
const QColor kOverdueColor(0xE53935);

// "~1.500,00 ₺", kept on one line when the text around it wraps.
QString tildeAmount(double amount) {
    // Every amount is formatted as TRY with a "~" prefix. Its spaces become non-breaking spaces,
    // so word wrap never separates the number from its symbol.
    QString text = QStringLiteral("~") + CurrencyFormatter::format(amount, QStringLiteral("TRY"));
    text.replace(u' ', QChar(0x00A0));
    return text;
}

} // namespace

TotalsStrip::TotalsStrip(ThemeProvider& theme, PaymentRepository& repository, QWidget* parent)
    : QWidget(parent)
    , m_theme(theme)
    , m_repository(repository) {
    setObjectName(QStringLiteral("totalsStrip"));
    // A plain QWidget paints the card role's style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    Style::setRole(this, Style::Role::card);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);

    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    m_walletIcon = Icons::label(QStringLiteral("account_balance_wallet"), 22, this);
    first->addWidget(m_walletIcon);
    m_planned = new QLabel(this);
    m_planned->setObjectName(QStringLiteral("plannedTotal"));
    m_planned->setWordWrap(true);
    Style::setRole(m_planned, Style::Role::subheading);
    first->addWidget(m_planned, 1);
    m_badge = new QLabel(this);
    m_badge->setObjectName(QStringLiteral("itemCountBadge"));
    m_badge->setAlignment(Qt::AlignCenter);
    first->addWidget(m_badge, 0, Qt::AlignVCenter);
    column->addLayout(first);

    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(8);
    // makeBox fills m_paid and m_paidIcon through its reference parameters, so every label exists
    // before applyTheme runs at the end of the constructor.
    m_paidBox =
        makeBox(QStringLiteral("paidBox"), QStringLiteral("check_circle"), m_paid, m_paidIcon);
    m_pendingBox = makeBox(QStringLiteral("pendingBox"), QStringLiteral("pending_actions"),
                           m_pending, m_pendingIcon);
    m_overdueBox = makeBox(QStringLiteral("overdueBox"), QStringLiteral("warning_amber"), m_overdue,
                           m_overdueIcon);
    for (QWidget* box : {m_paidBox, m_pendingBox, m_overdueBox})
        boxes->addWidget(box, 1);
    column->addLayout(boxes);

    // The connection only fires on later theme changes, so the initial look comes from the
    // explicit call.
    connect(&m_theme, &ThemeProvider::changed, this, &TotalsStrip::applyTheme);
    applyTheme();
}

// The text label is named after the box, for example "paidBoxText". Its minimum width of 40 keeps
// the wrapped label from collapsing when the three boxes share a narrow row.
QWidget* TotalsStrip::makeBox(const QString& name, const QString& icon, QLabel*& text,
                              QLabel*& glyph) {
    auto* box = new QWidget(this);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(8, 7, 8, 7);
    layout->setSpacing(6);
    glyph = Icons::label(icon, 18, box);
    // Top alignment keeps the icon beside the first line when the text wraps.
    layout->addWidget(glyph, 0, Qt::AlignTop);
    text = new QLabel(box);
    text->setObjectName(name + QStringLiteral("Text"));
    text->setWordWrap(true);
    text->setMinimumWidth(40);
    layout->addWidget(text, 1);
    return box;
}

void TotalsStrip::refresh(int visibleCount) {
    const int year = Clock::today().year();
    // The year is read on each refresh, so the strip moves to a new year on the first refresh
    // after it begins.
    const YearTotals totals = m_repository.getYearTotals(year);
    m_planned->setText(QString::number(year) + QStringLiteral(" Toplam Planlanan: ") +
                       tildeAmount(totals.estimatedInTRY()));
    m_badge->setText(QString::number(visibleCount) + QStringLiteral(" Kalem"));
    m_paid->setText(QStringLiteral("Ödenen: ") + tildeAmount(totals.paidInTRY));
    m_pending->setText(QStringLiteral("Kalan: ") + tildeAmount(totals.pendingInTRY));
    // The overdue box is active from one overdue instalment up; two of them append " (2)".
    // Otherwise a fixed zero text without a count is shown.
    const bool active = totals.overdueCount >= 1;
    if (active) {
        m_overdue->setText(QStringLiteral("Geciken: ") + tildeAmount(totals.overdueInTRY) +
                           QStringLiteral(" (") + QString::number(totals.overdueCount) +
                           QLatin1Char(')'));
    } else {
        m_overdue->setText(QStringLiteral("Geciken: 0 ₺"));
    }
    // applyTheme rebuilds several style sheets, so it runs only when the overdue state actually
    // flips.
    if (active != m_overdueActive) {
        m_overdueActive = active;
        applyTheme();
    }
}

void TotalsStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Acts only when the width crosses kNarrowWidth. Narrow boxes stack the icon above the text,
    // and applyTheme shrinks their font from 14 to 12 pixels before scaling.
    const bool narrow = width() < kNarrowWidth;
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    for (QWidget* box : {m_paidBox, m_pendingBox, m_overdueBox}) {
        if (auto* layout = qobject_cast<QBoxLayout*>(box->layout()))
            layout->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    }
    applyTheme();
}

void TotalsStrip::applyTheme() {
    const AppTheme theme = m_theme.currentTheme();
    const QColor accent = Style::accentText(theme);
    Icons::setGlyph(m_walletIcon, QStringLiteral("account_balance_wallet"), 22, accent);
    m_badge->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px;"
                       " padding: 3px 10px; font-weight: 700; }")
            .arg(AppColors::cssColor(accent),
                 AppColors::cssColor(AppColors::withOpacity(accent, theme.isDark ? 0.18 : 0.12))));
    // This grey is used only for the overdue box while nothing is overdue.
    const QColor grey = theme.isDark ? QColor(0x94A3B8) : QColor(0x757575);
    struct BoxLook {
        QWidget* box;
        QLabel* text;
        QLabel* icon;
        QString iconName;
        QColor color;
    };
    const BoxLook looks[] = {
        {m_paidBox, m_paid, m_paidIcon, QStringLiteral("check_circle"), kPaidColor},
        {m_pendingBox, m_pending, m_pendingIcon, QStringLiteral("pending_actions"), kPendingColor},
        {m_overdueBox, m_overdue, m_overdueIcon, QStringLiteral("warning_amber"),
         m_overdueActive ? kOverdueColor : grey},
    };
    for (const BoxLook& look : looks) {
        // On dark themes the box colour is lightened to 135%, on light themes darkened to 115%.
        // The icon uses the same colour as the text.
        const QColor textColor = theme.isDark ? look.color.lighter(135) : look.color.darker(115);
        look.box->setStyleSheet(
            QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 8px; }")
                .arg(look.box->objectName(),
                     AppColors::cssColor(AppColors::withOpacity(look.color, 0.10)),
                     AppColors::cssColor(AppColors::withOpacity(look.color, 0.30))));
        look.text->setStyleSheet(
            QStringLiteral("QLabel { color: %1; font-weight: 600; font-size: %2px; }")
                .arg(AppColors::cssColor(textColor))
                .arg(Style::scaledPx(m_narrow ? 12 : 14, m_theme.fontScale())));
        Icons::setGlyph(look.icon, look.iconName, 18, textColor);
    }
}
