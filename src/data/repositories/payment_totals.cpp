#include "data/repositories/payment_totals.h"

#include <algorithm>
#include <vector>

namespace {

bool inYear(const Installment& installment, int year) {
    return installment.dueDate.localDate().year() == year;
}

// Lira sum of the item's instalments of the year that pass `keep`.
template <typename Keep> double itemSumInTRY(const PaymentItem& item, int year, Keep keep) {
    double total = 0;
    for (const Installment& installment : item.installments) {
        if (inYear(installment, year) && keep(installment))
            total += installment.amount;
    }
    return total * CurrencyFormatter::rateToTRY(item.currency);
}

template <typename Keep> double sumInTRY(const QList<PaymentItem>& items, int year, Keep keep) {
    double total = 0;
    for (const PaymentItem& item : items)
        total += itemSumInTRY(item, year, keep);
    return total;
}

} // namespace

namespace PaymentTotals {

Category fallbackCategory() {
    Category category;
    category.id = QStringLiteral("other");
    category.name = QStringLiteral("Diğer");
    category.iconKey = QStringLiteral("category");
    category.colorHex = QStringLiteral("9E9E9E");
    return category;
}

double pendingTotalInTRY(const QList<PaymentItem>& items, int year) {
    return sumInTRY(items, year, [](const Installment& i) { return !i.isPaid && !i.isCancelled; });
}

double paidTotalInTRY(const QList<PaymentItem>& items, int year) {
    return sumInTRY(items, year, [](const Installment& i) { return i.isPaid && !i.isCancelled; });
}

std::pair<double, int> overdueStatsInTRY(const QList<PaymentItem>& items, int year, QDate today) {
    double total = 0;
    int count = 0;
    for (const PaymentItem& item : items) {
        const double rate = CurrencyFormatter::rateToTRY(item.currency);
        for (const Installment& installment : item.installments) {
            if (installment.isPaid || installment.isCancelled || !inYear(installment, year))
                continue;
            if (installment.daysRemainingFrom(today) < 0) {
                total += installment.amount * rate;
                ++count;
            }
        }
    }
    return {total, count};
}

CurrencyAmounts multiCurrencyTotals(const QList<PaymentItem>& items, int year) {
    CurrencyAmounts totals;
    for (const PaymentItem& item : items) {
        const QString code = item.currency.toUpper();
        for (const Installment& installment : item.installments) {
            if (!installment.isCancelled && inYear(installment, year))
                totals.add(code, installment.amount);
        }
    }
    return totals;
}

double estimatedTotalInTRY(const QList<PaymentItem>& items, int year) {
    return CurrencyFormatter::calculateTotalInTRY(multiCurrencyTotals(items, year));
}

QList<CategoryTotal> categoryExpenseTotals(const QList<PaymentItem>& items,
                                           const QList<Category>& categories, int year) {
    QList<CategoryTotal> totals;
    totals.reserve(categories.size() + 1);
    for (const Category& category : categories)
        totals.append({category, 0.0});

    for (const PaymentItem& item : items) {
        const double sum =
            itemSumInTRY(item, year, [](const Installment& i) { return !i.isCancelled; });
        auto target = std::find_if(totals.begin(), totals.end(), [&](const CategoryTotal& t) {
            return t.category.id == item.categoryId;
        });
        if (target == totals.end()) {
            // Only after restoring a document without categories is there no first one.
            if (totals.isEmpty())
                totals.append({fallbackCategory(), 0.0});
            target = totals.begin();
        }
        target->amount += sum;
    }
    return totals;
}

QList<UpcomingEntry> upcomingInstallmentCards(const QList<PaymentItem>& items,
                                              const QList<Category>& categories,
                                              const std::optional<QString>& selectedCategory,
                                              const QString& searchQuery, QDate today) {
    const QString query = searchQuery.trimmed().toLower();
    const Category fallback = fallbackCategory();
    // Sort light references first and copy the records once, in their final order.
    struct Open {
        int daysRemaining;
        const PaymentItem* item;
        const Installment* installment;
        const Category* category;
    };
    std::vector<Open> open;
    for (const PaymentItem& item : items) {
        if (selectedCategory && item.categoryId != *selectedCategory)
            continue;
        const auto found = std::find_if(categories.begin(), categories.end(),
                                        [&](const Category& c) { return c.id == item.categoryId; });
        const Category& category = found != categories.end() ? *found : fallback;
        if (!query.isEmpty()) {
            const bool matches = item.title.toLower().contains(query) ||
                                 item.subCategory.value_or(QString()).toLower().contains(query) ||
                                 category.name.toLower().contains(query) ||
                                 item.notes.value_or(QString()).toLower().contains(query);
            if (!matches)
                continue;
        }
        for (const Installment& installment : item.installments) {
            if (installment.isPaid || installment.isCancelled)
                continue;
            open.push_back({installment.daysRemainingFrom(today), &item, &installment, &category});
        }
    }
    std::stable_sort(open.begin(), open.end(), [](const Open& a, const Open& b) {
        return a.daysRemaining < b.daysRemaining;
    });
    QList<UpcomingEntry> entries;
    entries.reserve(qsizetype(open.size()));
    for (const Open& o : open)
        entries.append({*o.item, *o.installment, *o.category, o.daysRemaining});
    return entries;
}

} // namespace PaymentTotals
