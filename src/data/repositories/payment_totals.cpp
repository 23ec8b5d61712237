#include "data/repositories/payment_totals.h"

#include "core/utils/turkish_text.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

bool inYear(const Installment& installment, int year) {
    return installment.dueDate.localDate().year() == year;
}

} // namespace

double YearTotals::estimatedInTRY() const {
    return CurrencyFormatter::calculateTotalInTRY(byCurrency);
}

namespace PaymentTotals {

Category fallbackCategory() {
    Category category;
    category.id = QStringLiteral("other");
    category.name = QStringLiteral("Diğer");
    category.iconKey = QStringLiteral("category");
    category.colorHex = QStringLiteral("9E9E9E");
    return category;
}

YearTotals yearTotals(const QList<PaymentItem>& items, int year, QDate today) {
    YearTotals totals;
    for (const PaymentItem& item : items) {
        const double rate = CurrencyFormatter::rateToTRY(item.currency);
        double* inCurrency = nullptr;
        double paid = 0;
        double pending = 0;
        for (const Installment& installment : item.installments) {
            if (installment.isCancelled)
                continue;
            const QDate due = installment.dueDate.localDate();
            if (due.year() != year)
                continue;
            if (!inCurrency)
                inCurrency = &totals.byCurrency.amountFor(item.currency.toUpper());
            *inCurrency += installment.amount;
            if (installment.isPaid) {
                paid += installment.amount;
                continue;
            }
            pending += installment.amount;
            if (today.isValid() && due < today) {
                totals.overdueInTRY += installment.amount * rate;
                ++totals.overdueCount;
            }
        }
        totals.paidInTRY += paid * rate;
        totals.pendingInTRY += pending * rate;
    }
    return totals;
}

double pendingTotalInTRY(const QList<PaymentItem>& items, int year) {
    return yearTotals(items, year, {}).pendingInTRY;
}

double paidTotalInTRY(const QList<PaymentItem>& items, int year) {
    return yearTotals(items, year, {}).paidInTRY;
}

std::pair<double, int> overdueStatsInTRY(const QList<PaymentItem>& items, int year, QDate today) {
    const YearTotals totals = yearTotals(items, year, today);
    return {totals.overdueInTRY, totals.overdueCount};
}

CurrencyAmounts multiCurrencyTotals(const QList<PaymentItem>& items, int year) {
    return yearTotals(items, year, {}).byCurrency;
}

double estimatedTotalInTRY(const QList<PaymentItem>& items, int year) {
    return yearTotals(items, year, {}).estimatedInTRY();
}

QList<CategoryTotal> categoryExpenseTotals(const QList<PaymentItem>& items,
                                           const QList<Category>& categories, int year) {
    QList<CategoryTotal> totals;
    totals.reserve(categories.size() + 1);
    for (const Category& category : categories)
        totals.append({category, 0.0});

    for (const PaymentItem& item : items) {
        double sum = 0;
        for (const Installment& installment : item.installments) {
            if (!installment.isCancelled && inYear(installment, year))
                sum += installment.amount;
        }
        sum *= CurrencyFormatter::rateToTRY(item.currency);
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

namespace {

// The category the upcoming list shows for an item, or null when the item does not pass the
// category filter and the search (title, subcategory, category name, notes).
const Category* upcomingCategory(const PaymentItem& item, const QList<Category>& categories,
                                 const Category& fallback,
                                 const std::optional<QString>& selectedCategory,
                                 const QString& foldedQuery) {
    if (selectedCategory && item.categoryId != *selectedCategory)
        return nullptr;
    const auto found = std::find_if(categories.begin(), categories.end(),
                                    [&](const Category& c) { return c.id == item.categoryId; });
    const Category& category = found != categories.end() ? *found : fallback;
    if (!foldedQuery.isEmpty()) {
        const bool matches = turkishContains(item.title, foldedQuery) ||
                             turkishContains(item.subCategory.value_or(QString()), foldedQuery) ||
                             turkishContains(category.name, foldedQuery) ||
                             turkishContains(item.notes.value_or(QString()), foldedQuery);
        if (!matches)
            return nullptr;
    }
    return &category;
}

} // namespace

QList<UpcomingEntry> upcomingInstallmentCards(const QList<PaymentItem>& items,
                                              const QList<Category>& categories,
                                              const std::optional<QString>& selectedCategory,
                                              const QString& searchQuery, QDate today) {
    const QString query = turkishFold(searchQuery.trimmed());
    const Category fallback = fallbackCategory();
    // Sort light references first and copy the records once, in their final order.
    struct Open {
        int daysRemaining;
        const PaymentItem* item;
        const Installment* installment;
        const Category* category;
    };
    std::vector<Open> open;
    std::vector<std::shared_ptr<const PaymentItem>> shared(size_t(items.size()));
    for (const PaymentItem& item : items) {
        const Category* category =
            upcomingCategory(item, categories, fallback, selectedCategory, query);
        if (!category)
            continue;
        for (const Installment& installment : item.installments) {
            if (installment.isPaid || installment.isCancelled)
                continue;
            open.push_back({installment.daysRemainingFrom(today), &item, &installment, category});
        }
    }
    std::stable_sort(open.begin(), open.end(), [](const Open& a, const Open& b) {
        return a.daysRemaining < b.daysRemaining;
    });
    QList<UpcomingEntry> entries;
    entries.reserve(qsizetype(open.size()));
    for (const Open& o : open) {
        auto& item = shared[size_t(o.item - items.constData())];
        if (!item)
            item = std::make_shared<const PaymentItem>(*o.item);
        entries.append({item, *o.installment, *o.category, o.daysRemaining});
    }
    return entries;
}

bool replaceUpcomingEntries(QList<UpcomingEntry>& cards, qsizetype cardsItemCount,
                            const QList<PaymentItem>& items, const QString& itemId,
                            const QList<Category>& categories,
                            const std::optional<QString>& selectedCategory,
                            const QString& searchQuery, QDate today) {
    if (items.size() != cardsItemCount)
        return false;
    const auto changed = std::find_if(items.begin(), items.end(),
                                      [&](const PaymentItem& item) { return item.id == itemId; });
    const Category fallback = fallbackCategory();
    const Category* category =
        changed == items.end() ? nullptr
                               : upcomingCategory(*changed, categories, fallback, selectedCategory,
                                                  turkishFold(searchQuery.trimmed()));
    QList<UpcomingEntry> fresh;
    if (category) {
        const auto item = std::make_shared<const PaymentItem>(*changed);
        for (const Installment& installment : item->installments) {
            if (!installment.isPaid && !installment.isCancelled)
                fresh.append({item, installment, *category, installment.daysRemainingFrom(today)});
        }
        std::stable_sort(fresh.begin(), fresh.end(),
                         [](const UpcomingEntry& a, const UpcomingEntry& b) {
                             return a.daysRemaining < b.daysRemaining;
                         });
    }
    QHash<QString, qsizetype> order;
    if (!fresh.isEmpty()) {
        order.reserve(items.size());
        for (qsizetype i = 0; i < items.size(); ++i)
            order.insert(items[i].id, i);
    }
    const qsizetype position = changed - items.begin();

    // One merge: the item's old entries drop out, its new ones go where a fresh list has them
    // (by days remaining, then by the items' order, then by the item's instalment order).
    QList<UpcomingEntry> merged;
    merged.reserve(cards.size() + fresh.size());
    qsizetype next = 0;
    for (UpcomingEntry& entry : cards) {
        if (entry.item->id == itemId)
            continue;
        while (next < fresh.size() && (fresh[next].daysRemaining < entry.daysRemaining ||
                                       (fresh[next].daysRemaining == entry.daysRemaining &&
                                        position < order.value(entry.item->id))))
            merged.append(std::move(fresh[next++]));
        merged.append(std::move(entry));
    }
    while (next < fresh.size())
        merged.append(std::move(fresh[next++]));
    cards = std::move(merged);
    return true;
}

} // namespace PaymentTotals
