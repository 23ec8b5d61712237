/*
 * Builds the analytics screen's figures for one year and formats them for its chart. `analyse`
 * makes one pass over the items that pass the category filter, converting each instalment due in
 * the year to lira at the fixed rate. That pass fills the monthly bars, the paid and pending
 * totals and the top-five list. It then adds price impacts from PriceHistory, and the unfiltered
 * year and category totals from PaymentTotals. The chart helpers turn a month total into axis
 * bounds and short labels.
 */
#include "data/repositories/expense_analysis.h"

#include "data/repositories/payment_totals.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

double ExpenseAnalysis::paidRatio() const {
    // The guard keeps an empty scan, or one whose lira total is zero, from dividing by zero; the
    // ratio is then 0.
    const double total = scanTotalTRY();
    return total > 0 ? paidTRY / total : 0;
}

double ExpenseAnalysis::largestMonthTotal() const {
    // monthTotals is a fixed array of twelve, so max_element always has an element to dereference.
    return *std::max_element(monthTotals.begin(), monthTotals.end());
}

namespace ExpenseAnalyses {

ExpenseAnalysis analyse(const QList<PaymentItem>& items, const QList<Category>& categories,
                        int year, const std::optional<QString>& categoryFilter) {
    ExpenseAnalysis analysis;
    analysis.year = year;
    QList<TopExpense> scanned;
    for (const PaymentItem& item : items) {
        if (categoryFilter && item.categoryId != *categoryFilter)
            continue;
        // The rate is looked up once per item, because all of an item's instalments share its
        // currency.
        const double rate = CurrencyFormatter::rateToTRY(item.currency);
        for (const Installment& installment : item.installments) {
            const QDate due = installment.dueDate.localDate();
            // The year is taken from the local due date, so the instalment lands in the month the
            // user sees.
            if (due.year() != year)
                continue;
            const double amountTRY = installment.amount * rate;
            // Month 1..12 maps to index 0..11.
            analysis.monthTotals[size_t(due.month() - 1)] += amountTRY;
            (installment.isPaid ? analysis.paidTRY : analysis.pendingTRY) += amountTRY;
            // The last field, the price impact, starts at 0 and is filled in below only for
            // entries that reach the top list.
            scanned.append({item.id, item.title, item.currency, installment.installmentNumber,
                            installment.totalInstallments, due, installment.amount, amountTRY, 0});
        }
    }
    analysis.scannedCount = int(scanned.size());
    // With fewer than five scanned instalments, all of them are kept; for example, 3 scanned gives
    // top = 3.
    const auto top = std::min<qsizetype>(ExpenseAnalysis::kTopCount, scanned.size());
    // Only the first `top` places are ordered, largest lira amount first; the rest of the list is
    // left unordered and then dropped.
    std::partial_sort(
        scanned.begin(), scanned.begin() + top, scanned.end(),
        [](const TopExpense& a, const TopExpense& b) { return a.amountTRY > b.amountTRY; });
    analysis.topExpenses = scanned.first(top);

    analysis.priceImpacts = PriceHistory::yearImpacts(items, year, categoryFilter);
    // An expense whose item belongs to several impacts keeps the amount of the last impact that
    // lists it.
    for (const PlanPriceImpact& impact : std::as_const(analysis.priceImpacts)) {
        analysis.priceImpactTRY += impact.amountTRY;
        for (TopExpense& expense : analysis.topExpenses) {
            if (impact.memberIds.contains(expense.itemId))
                expense.priceImpactTRY = impact.amountTRY;
        }
    }

    // Unlike the scan, these totals ignore the category filter.
    const YearTotals totals = PaymentTotals::yearTotals(items, year, {});
    analysis.currencyTotals = totals.byCurrency;
    analysis.estimatedTotalTRY = totals.estimatedInTRY();
    const double scanTotal = analysis.scanTotalTRY();
    for (const CategoryTotal& total : PaymentTotals::categoryExpenseTotals(items, categories, year))
        analysis.categoryShares.append(
            {total.category, total.amount, scanTotal > 0 ? 100 * total.amount / scanTotal : 0});
    return analysis;
}

QString shortMonthName(int month) {
    static const char* const names[12] = {"Ock", "Şbt", "Mrt", "Nis", "May", "Haz",
                                          "Tem", "Ağs", "Eyl", "Ekm", "Kas", "Ara"};
    return month >= 1 && month <= 12 ? QString::fromUtf8(names[month - 1]) : QString();
}

QString monthName(int month) {
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    return month >= 1 && month <= 12 ? turkish.standaloneMonthName(month) : QString();
}

double chartAxisMax(double largestMonthTotal) {
    // Keeps 25% headroom above the tallest bar and a floor of 100; for example, a largest total of
    // 400 gives 500, and 60 gives 100.
    return std::max(largestMonthTotal * 1.25, 100.0);
}

double chartGridStep(double largestMonthTotal) {
    // For example, a largest total of 400 gives a step of about 133.3, and 60 gives the floor of
    // 50.
    return std::max(largestMonthTotal / 3, 50.0);
}

namespace {

// The short form without unit; empty for 0.
QString shortAmount(double value) {
    // Zero and negative amounts both give an empty label.
    if (value <= 0)
        return {};
    // Below a thousand, the amount is cut down to whole lira: 999.7 shows as "999".
    if (value < 1000)
        return QString::number(std::floor(value), 'f', 0);
    const double thousands = value / 1000;
    // Exact thousands drop the decimal (2000 gives "2B"); other amounts keep one decimal (1500
    // gives "1.5B").
    if (std::fmod(value, 1000) == 0)
        return QString::number(thousands, 'f', 0) + QLatin1Char('B');
    return QString::number(thousands, 'f', 1) + QLatin1Char('B');
}

} // namespace

QString axisLabel(double value) {
    const QString text = shortAmount(value);
    // The axis always shows a number, so an empty short form becomes "0".
    return (text.isEmpty() ? QStringLiteral("0") : text) + QStringLiteral(" ₺");
}

QString barLabel(double value) {
    return shortAmount(value);
}

QString percentText(double percent, int decimals) {
    return QString::number(percent, 'f', decimals);
}

} // namespace ExpenseAnalyses
