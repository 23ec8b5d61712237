/*
 * Builds and fills the reusable rows of the analytics lists. Each row's constructor lays out its
 * labels once through label and cardLayout. A setter then rewrites their texts and tones from one
 * analysis record, so the screen can call it again on the same widget. signedLira formats the
 * price-impact figures, and hideRowsFrom works with reusedRow to hide the rows a redraw no longer
 * needs.
 */
#include "ui/analytics/analytics_rows.h"

#include "core/utils/currency_formatter.h"
#include "core/utils/number_format.h"
#include "ui/style/colors.h"
#include "ui/style/icons.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/share_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace {

QLabel* label(const char* role, QWidget* parent, Qt::Alignment alignment = Qt::AlignLeft) {
    auto* text = new QLabel(parent);
    Style::setRole(text, role);
    text->setAlignment(alignment);
    return text;
}

QHBoxLayout* cardLayout(QWidget* row) {
    // WA_StyledBackground lets a plain QWidget paint the card role's style-sheet background.
    row->setAttribute(Qt::WA_StyledBackground);
    Style::setRole(row, Style::Role::card);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(12);
    return layout;
}

} // namespace

CategoryTotalRow::CategoryTotalRow(QWidget* parent)
    : QWidget(parent) {
    QHBoxLayout* layout = cardLayout(this);
    m_badge = new IconBadge(this, 40);
    layout->addWidget(m_badge);
    auto* middle = new QVBoxLayout;
    middle->setSpacing(6);
    m_name = label(Style::Role::subheading, this);
    m_name->setWordWrap(true);
    m_bar = new ShareBar(this, 6);
    middle->addWidget(m_name);
    middle->addWidget(m_bar);
    layout->addLayout(middle, 1);
    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    m_amount = label(Style::Role::subheading, this, Qt::AlignRight);
    m_percent = label(Style::Role::caption, this, Qt::AlignRight);
    right->addWidget(m_amount);
    right->addWidget(m_percent);
    layout->addLayout(right);
}

void CategoryTotalRow::setShare(const CategoryShare& share, double scanTotal) {
    const QColor color = AppColors::categoryColor(share.category);
    m_badge->setIcon(Icons::categoryIconName(share.category.iconKey), color);
    m_name->setText(share.category.name);
    // A zero or negative scan total gives an empty bar instead of dividing by zero; 250 of a 1000
    // total fills a quarter of the bar.
    m_bar->setValue(scanTotal > 0 ? share.amountTRY / scanTotal : 0);
    m_bar->setColors(color, AppColors::withOpacity(color, 0.15));
    m_amount->setText(QLatin1Char('~') +
                      CurrencyFormatter::format(share.amountTRY, QStringLiteral("TRY")));
    m_percent->setText(NumberFormat::percent(share.percent, 1));
}

TopExpenseRow::TopExpenseRow(QWidget* parent)
    : QWidget(parent) {
    QHBoxLayout* layout = cardLayout(this);
    auto* badge = new IconBadge(this, 40);
    badge->setIcon(QStringLiteral("star"), AppColors::orange);
    layout->addWidget(badge);
    auto* middle = new QVBoxLayout;
    middle->setSpacing(2);
    m_title = label(Style::Role::subheading, this);
    m_title->setWordWrap(true);
    m_subtitle = label(Style::Role::caption, this);
    m_impact = label(Style::Role::dangerText, this);
    m_impact->setObjectName(QStringLiteral("topPriceImpact"));
    middle->addWidget(m_title);
    middle->addWidget(m_subtitle);
    middle->addWidget(m_impact);
    layout->addLayout(middle, 1);
    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    m_amount = label(Style::Role::subheading, this, Qt::AlignRight);
    m_converted = label(Style::Role::caption, this, Qt::AlignRight);
    right->addWidget(m_amount);
    right->addWidget(m_converted);
    layout->addLayout(right);
}

void TopExpenseRow::setExpense(const TopExpense& expense) {
    m_title->setText(expense.title);
    // Day and month come out unpadded, joined with dots in day.month.year order.
    m_subtitle->setText(QStringLiteral("Taksit %1/%2 • %3.%4.%5")
                            .arg(expense.installmentNumber)
                            .arg(expense.totalInstallments)
                            .arg(expense.dueDate.day())
                            .arg(expense.dueDate.month())
                            .arg(expense.dueDate.year()));
    // An impact below half a hundredth either way, such as 0.004, hides the line, while 0.005 or
    // -0.005 shows it.
    const bool changed = std::abs(expense.priceImpactTRY) >= 0.005;
    m_impact->setVisible(changed);
    if (changed)
        m_impact->setText(QStringLiteral("Zam Etkisi: ") + signedLira(expense.priceImpactTRY));
    m_amount->setText(CurrencyFormatter::format(expense.amount, expense.currency));
    // The converted lira figure shows for any currency whose rate to TRY is not 1 or whose symbol
    // is not ₺. Only a plain lira item therefore shows a single amount.
    const bool converted = CurrencyFormatter::rateToTRY(expense.currency) != 1.0 ||
                           CurrencyFormatter::symbol(expense.currency) != QStringLiteral("₺");
    m_converted->setVisible(converted);
    if (converted)
        m_converted->setText(QStringLiteral("(~") +
                             CurrencyFormatter::format(expense.amountTRY, QStringLiteral("TRY")) +
                             QLatin1Char(')'));
}

PriceImpactRow::PriceImpactRow(QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(12);
    m_title = label(Style::Role::semibold, this);
    m_title->setWordWrap(true);
    m_amount = label(Style::Role::subheading, this, Qt::AlignRight);
    layout->addWidget(m_title, 1);
    layout->addWidget(m_amount);
}

void PriceImpactRow::setImpact(const PlanPriceImpact& impact) {
    m_title->setText(impact.title);
    m_amount->setText(signedLira(impact.amountTRY));
    // A rise takes the danger tone; zero and falls take the success tone.
    Style::setTone(m_amount, impact.amountTRY > 0 ? "danger" : "success");
}

QString signedLira(double amount) {
    // The sign is picked by amount < 0 and the absolute value is formatted. So 0 gives "+~", and
    // -50 gives "-~" before the formatted 50.
    return (amount < 0 ? QStringLiteral("-~") : QStringLiteral("+~")) +
           CurrencyFormatter::format(std::abs(amount), QStringLiteral("TRY"));
}

// Rows from index to the end are hidden, not deleted, so reusedRow can show them again. Layout
// items without a widget are skipped.
void hideRowsFrom(QWidget* container, int index) {
    QLayout* layout = container->layout();
    for (int i = index; i < layout->count(); ++i) {
        if (QWidget* row = layout->itemAt(i)->widget())
            row->setVisible(false);
    }
}
