#pragma once

#include "core/utils/currency_formatter.h"
#include "data/models/category.h"
#include "data/models/payment_item.h"
#include "data/repositories/price_history.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The figures of the analytics screen for one calendar year.

// One instalment of the top-five list.
struct TopExpense {
    QString itemId;
    QString title;
    QString currency;
    int installmentNumber = 1;
    int totalInstallments = 1;
    QDate dueDate;
    double amount = 0;    // in the item's currency
    double amountTRY = 0; // converted with the fixed rate
    // "Zam Etkisi" of its plan in the year, lira; 0 when its price did not change.
    double priceImpactTRY = 0;
};

struct CategoryShare {
    Category category;
    double amountTRY = 0; // the year's not-cancelled instalments of the category
    double percent = 0;   // of the scan total (0 when that is 0)
};

struct ExpenseAnalysis {
    static constexpr int kTopCount = 5;

    int year = 0;
    // Year scan over the items that pass the category filter, cancelled instalments included.
    std::array<double, 12> monthTotals{}; // January first, lira
    double paidTRY = 0;
    double pendingTRY = 0; // unpaid and cancelled
    int scannedCount = 0;
    QList<TopExpense> topExpenses; // at most five, largest lira amount first
    // "Zam Etkisi": per plan (filtered like the scan) what the year costs more than at the
    // prices of 1 January, largest first, and their sum in lira.
    QList<PlanPriceImpact> priceImpacts;
    double priceImpactTRY = 0;

    // Over every category, whatever the filter; cancelled instalments left out.
    double estimatedTotalTRY = 0;
    CurrencyAmounts currencyTotals;
    QList<CategoryShare> categoryShares; // every loaded category, in list order

    double scanTotalTRY() const { return paidTRY + pendingTRY; }
    // Paid share of the scan total, 0..1.
    double paidRatio() const;
    double largestMonthTotal() const;
};

namespace ExpenseAnalyses {

// `categoryFilter` narrows the year scan (bars, paid card, top five) to one category's items.
ExpenseAnalysis analyse(const QList<PaymentItem>& items, const QList<Category>& categories,
                        int year, const std::optional<QString>& categoryFilter);

// "Ock", "Şbt", ... for month 1..12.
QString shortMonthName(int month);
// "Ocak", "Şubat", ... for month 1..12 (the Turkish locale's stand-alone names).
QString monthName(int month);

// The bar chart's vertical axis: up to max(largest × 1.25, 100), grid every max(largest / 3, 50).
double chartAxisMax(double largestMonthTotal);
double chartGridStep(double largestMonthTotal);
// Amounts in the chart's short form: "0 ₺", "999 ₺", "2B ₺", "1.5B ₺" on the axis; the same
// without " ₺" over a bar, nothing for 0.
QString axisLabel(double value);
QString barLabel(double value);
// "12.5" — one decimal (or none) with a point, for the percentages of the screen.
QString percentText(double percent, int decimals);

} // namespace ExpenseAnalyses
