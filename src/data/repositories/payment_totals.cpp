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
    // Sort small keys, then build each entry once in its place: moving thousands of whole
    // entries through the sort cost more than everything else here.
    struct Key {
        int days;
        qsizetype item;
        qsizetype installment;
        const Category* category;
    };
    std::vector<Key> keys;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const PaymentItem& item = items[i];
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
        for (qsizetype n = 0; n < item.installments.size(); ++n) {
            const Installment& installment = item.installments[n];
            if (installment.isPaid || installment.isCancelled)
                continue;
            keys.push_back({installment.daysRemainingFrom(today), i, n, &category});
        }
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.days < b.days; });
    QList<UpcomingEntry> entries;
    entries.reserve(qsizetype(keys.size()));
    for (const Key& key : keys) {
        const PaymentItem& item = items[key.item];
        entries.append({item, item.installments[key.installment], *key.category, key.days});
    }
    return entries;
}

} // namespace PaymentTotals
