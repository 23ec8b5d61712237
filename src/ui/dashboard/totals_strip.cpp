/*
 * Shows this year's lira totals in a card: a top line with the planned sum and an item-count
 * badge, then three equal boxes for paid, remaining and overdue. The constructor builds every
 * widget once. refresh reads the current year's totals from the repository and hands them to
 * setTotals, which only rewrites label texts. Two flags drive the styling: whether anything is
 * overdue, set by setTotals, and whether the strip is narrower than kNarrowWidth, set by
 * resizeEvent. Both flags reach the widgets only through updateLook.
 */
#include "ui/dashboard/totals_strip.h"

#include "core/utils/clock.h"
#include "core/utils/currency_formatter.h"
#include "data/repositories/payment_repository.h"
#include "ui/style/icons.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/payment_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// "~1.500,00 ₺", kept on one line when the text around it wraps.
QString tildeAmount(double amount) {
    QString text = QStringLiteral("~") + CurrencyFormatter::format(amount, QStringLiteral("TRY"));
    // Every plain space, including the one before the currency sign, becomes a no-break space, so
    // a wrapping label never splits an amount from its sign.
    text.replace(u' ', QChar(0x00A0));
    return text;
}

} // namespace

TotalsStrip::TotalsStrip(PaymentRepository& repository, QWidget* parent)
    : QWidget(parent)
    , m_repository(repository) {
    setObjectName(QStringLiteral("totalsStrip"));
    setAttribute(Qt::WA_StyledBackground);
    Style::setRole(this, Style::Role::card);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);

    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    m_walletIcon = Icons::label(QStringLiteral("account_balance_wallet"), 22, this);
    m_walletIcon->setProperty("tint", QStringLiteral("primary"));
    first->addWidget(m_walletIcon);
    m_planned = new QLabel(this);
    m_planned->setObjectName(QStringLiteral("plannedTotal"));
    m_planned->setWordWrap(true);
    Style::setRole(m_planned, Style::Role::subheading);
    // Stretch 1 gives the planned text all the spare width, so the badge keeps its own size at the
    // right end.
    first->addWidget(m_planned, 1);
    m_badge = new QLabel(this);
    m_badge->setObjectName(QStringLiteral("itemCountBadge"));
    m_badge->setAlignment(Qt::AlignCenter);
    Style::setRole(m_badge, Style::Role::countBadge);
    first->addWidget(m_badge, 0, Qt::AlignVCenter);
    column->addLayout(first);

    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(8);
    // makeBox fills the text and icon label members through its reference parameters, so m_paid,
    // m_pending and m_overdue are valid only after these three calls.
    m_paidBox =
        makeBox(QStringLiteral("paidBox"), QStringLiteral("check_circle"), m_paid, m_paidIcon);
    m_pendingBox = makeBox(QStringLiteral("pendingBox"), QStringLiteral("pending_actions"),
                           m_pending, m_pendingIcon);
    m_overdueBox = makeBox(QStringLiteral("overdueBox"), QStringLiteral("warning_amber"), m_overdue,
                           m_overdueIcon);
    // Equal stretch keeps the three boxes the same width, whatever the length of their texts.
    for (QWidget* box : {m_paidBox, m_pendingBox, m_overdueBox})
        boxes->addWidget(box, 1);
    column->addLayout(boxes);
    m_paidBox->setProperty("tone", QStringLiteral("paid"));
    m_pendingBox->setProperty("tone", QStringLiteral("pending"));
    // Applies the starting look: the overdue box idle and every box wide, matching the two flags'
    // initial false values.
    updateLook();
}

QWidget* TotalsStrip::makeBox(const QString& name, const QString& icon, QLabel*& text,
                              QLabel*& glyph) {
    auto* box = new QWidget(this);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    Style::setRole(box, Style::Role::totalBox);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(8, 7, 8, 7);
    layout->setSpacing(6);
    glyph = Icons::label(icon, 18, box);
    // Top alignment keeps the icon level with the first line when the text beside it wraps.
    layout->addWidget(glyph, 0, Qt::AlignTop);
    text = new QLabel(box);
    text->setObjectName(name + QStringLiteral("Text"));
    text->setWordWrap(true);
    text->setMinimumWidth(40);
    Style::setRole(text, Style::Role::totalText);
    layout->addWidget(text, 1);
    return box;
}

void TotalsStrip::refresh(int visibleCount) {
    const int year = Clock::today().year();
    // The year is read from the clock at each call, so the first refresh after New Year switches
    // to the new year's totals.
    setTotals(year, m_repository.getYearTotals(year), visibleCount);
}

void TotalsStrip::setTotals(int year, const YearTotals& totals, int visibleCount) {
    m_planned->setText(QString::number(year) + QStringLiteral(" Toplam Planlanan: ") +
                       tildeAmount(totals.estimatedInTRY()));
    m_badge->setText(QString::number(visibleCount) + QStringLiteral(" Kalem"));
    m_paid->setText(QStringLiteral("Ödenen: ") + tildeAmount(totals.paidInTRY));
    m_pending->setText(QStringLiteral("Kalan: ") + tildeAmount(totals.pendingInTRY));
    // Only the count decides the overdue state. With a count of zero, the amount is not formatted
    // and the fixed zero text takes its place.
    const bool active = totals.overdueCount >= 1;
    if (active) {
        m_overdue->setText(QStringLiteral("Geciken: ") + tildeAmount(totals.overdueInTRY) +
                           QStringLiteral(" (") + QString::number(totals.overdueCount) +
                           QLatin1Char(')'));
    } else {
        m_overdue->setText(QStringLiteral("Geciken: 0 ₺"));
    }
    // Restyles only when the state flips, for example from 0 to 2 overdue items, not on every
    // refresh.
    if (active != m_overdueActive) {
        m_overdueActive = active;
        updateLook();
    }
}

void TotalsStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool narrow = width() < kNarrowWidth;
    // Acts only when the width crosses kNarrowWidth: 599 after 650 switches to narrow, while 580
    // after 599 changes nothing.
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    for (QWidget* box : {m_paidBox, m_pendingBox, m_overdueBox}) {
        // makeBox gives each box a QHBoxLayout, so the cast finds it and its direction can be
        // flipped.
        if (auto* layout = qobject_cast<QBoxLayout*>(box->layout()))
            layout->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    }
    updateLook();
}

void TotalsStrip::updateLook() {
    // The paid and pending tones are set once in the constructor; only the overdue box changes
    // tone, between overdue and idle.
    Style::setLook(m_overdueBox, "tone",
                   m_overdueActive ? QStringLiteral("overdue") : QStringLiteral("idle"));
    for (QWidget* box : {m_paidBox, m_pendingBox, m_overdueBox})
        Style::setLook(box, "narrow", m_narrow);
}
