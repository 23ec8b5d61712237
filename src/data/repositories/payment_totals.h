#pragma once

#include "core/utils/currency_formatter.h"
#include "data/models/category.h"
#include "data/models/payment_item.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Totals and the upcoming list over a list of items (the repository's loaded, non-archived
// items). An instalment belongs to year Y when its due date's local calendar year is Y.
// Sums in lira convert each instalment with its item's currency rate.

// One open instalment as the dashboard strip and the calendar show it. The entries of one item
// share one copy of it: thousands of full copies made every redraw too slow.
struct UpcomingEntry {
    std::shared_ptr<const PaymentItem> item;
    Installment installment;
    Category category;
    int daysRemaining = 0;
};

// The part of the upcoming list that the dashboard's strip shows (PaymentTotals::upcomingStrip).
struct UpcomingStrip {
    QList<UpcomingEntry> entries;
    qsizetype entryCount = 0; // of the whole list
    qsizetype groupCount = 0; // of the whole list
};

// This year's figures of the totals strip, gathered in one pass over the instalments.
struct YearTotals {
    double paidInTRY = 0;
    double pendingInTRY = 0;
    double overdueInTRY = 0;
    int overdueCount = 0;
    // Not-cancelled instalments per upper-cased currency code, in the item's currency.
    CurrencyAmounts byCurrency;

    double estimatedInTRY() const;
};

// One plan's part of YearTotals: yearTotals adds the parts up in the items' order, so that a
// sum kept per plan (PaymentTotalsCache) comes out the same to the last digit.
struct YearShare {
    QString currency; // upper-cased; empty when no instalment of the year counts
    double inCurrency = 0;
    double paidInTRY = 0;
    double pendingInTRY = 0;
    double overdueInTRY = 0;
    int overdueCount = 0;
};

// One plan's place in the upcoming list: whether it is listed at all, how many open instalments
// it adds and its soonest one, and the strip group it belongs to.
struct UpcomingShare {
    bool listed = false;
    qsizetype category = -1; // in the categories given; -1: the fallback category
    qsizetype open = 0;
    int firstDays = 0;
    qsizetype firstInstallment = 0;
    QString groupKey;
};

struct CategoryTotal {
    Category category;
    double amount = 0; // lira
};

namespace PaymentTotals {

// "Diğer": shown for items whose category is not loaded; never stored.
Category fallbackCategory();

// `today` decides what is overdue; a null date counts nothing as overdue.
YearTotals yearTotals(const QList<PaymentItem>& items, int year, QDate today);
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
// What the dashboard's strip shows of that list: the entries grouped by title
// (upcomingGroupKey), groups in the order of their soonest entry; the entries of the first
// `maxGroups` groups, in the order upcomingInstallmentCards gives them, and how many entries
// and groups the whole list holds. Made in one pass over the instalments without building
// the whole list, which with thousands of plans is most of a redraw.
UpcomingStrip upcomingStrip(const QList<PaymentItem>& items, const QList<Category>& categories,
                            const std::optional<QString>& selectedCategory,
                            const QString& searchQuery, QDate today, int maxGroups);
// The strip's group of an item: its title trimmed, in lower case.
QString upcomingGroupKey(const PaymentItem& item);

YearShare yearShareOf(const PaymentItem& item, int year, QDate today);
void addYearShare(YearTotals& totals, const YearShare& share);
// `foldedQuery`: the trimmed search folded with turkishFold.
UpcomingShare upcomingShareOf(const PaymentItem& item, const QList<Category>& categories,
                              const std::optional<QString>& selectedCategory,
                              const QString& foldedQuery, QDate today);
// The strip from the items and their shares (one per item, in the same order).
UpcomingStrip stripOfShares(const QList<PaymentItem>& items,
                            const std::vector<const UpcomingShare*>& shares,
                            const QList<Category>& categories, QDate today, int maxGroups);

} // namespace PaymentTotals
