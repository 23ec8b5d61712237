#pragma once

#include "core/utils/currency_formatter.h"
#include "data/models/category.h"
#include "data/models/payment_item.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Totals and the upcoming list over a list of items (the repository's loaded, non-archived
// items). An instalment belongs to year Y when its due date's local calendar year is Y.
// Sums in lira convert each instalment with its item's currency rate.

// One open instalment as the dashboard strip and the calendar show it.
struct UpcomingEntry {
    PaymentItem item;
    Installment installment;
    Category category;
    int daysRemaining = 0;
};

struct CategoryTotal {
    Category category;
    double amount = 0; // lira
};

namespace PaymentTotals {

// "Diğer": shown for items whose category is not loaded; never stored.
Category fallbackCategory();

double pendingTotalInTRY(const QList<PaymentItem>& items, int year);
double paidTotalInTRY(const QList<PaymentItem>& items, int year);
// Open instalments of the year whose due date has passed: (lira sum, count).
std::pair<double, int> overdueStatsInTRY(const QList<PaymentItem>& items, int year, QDate today);
// Not-cancelled instalments of the year per upper-cased currency code, in the item's currency.
CurrencyAmounts multiCurrencyTotals(const QList<PaymentItem>& items, int year);
double estimatedTotalInTRY(const QList<PaymentItem>& items, int year);
// Every category in list order; items of an unknown category add to the first one, or to
// the fallback category (appended) when no category is loaded.
QList<CategoryTotal> categoryExpenseTotals(const QList<PaymentItem>& items,
                                           const QList<Category>& categories, int year);
// Open instalments of the items that pass the category filter and the trimmed,
// case-insensitive search (title, subcategory, category name, notes), overdue first.
QList<UpcomingEntry> upcomingInstallmentCards(const QList<PaymentItem>& items,
                                              const QList<Category>& categories,
                                              const std::optional<QString>& selectedCategory,
                                              const QString& searchQuery, QDate today);

} // namespace PaymentTotals
