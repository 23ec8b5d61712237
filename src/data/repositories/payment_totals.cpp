#include "data/repositories/payment_totals.h"

#include "core/utils/turkish_text.h"

#include <QHash>

#include <algorithm>
#include <tuple>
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

QString upcomingGroupKey(const PaymentItem& item) {
    return item.title.trimmed().toLower();
}

UpcomingStrip upcomingStrip(const QList<PaymentItem>& items, const QList<Category>& categories,
                            const std::optional<QString>& selectedCategory,
                            const QString& searchQuery, QDate today, int maxGroups) {
    const QString query = turkishFold(searchQuery.trimmed());
    const Category fallback = fallbackCategory();
    // Where an entry stands in the whole list: by days remaining, then the items' order,
    // then the item's instalment order (the whole list's stable sort).
    struct Place {
        int days;
        qsizetype item;
        qsizetype installment;
        bool operator<(const Place& other) const {
            return std::tie(days, item, installment) <
                   std::tie(other.days, other.item, other.installment);
        }
    };
    struct Group {
        Place first;
        std::vector<qsizetype> items;
    };
    std::vector<const Category*> categoryOf(std::size_t(items.size()), nullptr);
    std::vector<Group> groups;
    QHash<QString, std::size_t> groupOfKey;
    UpcomingStrip strip;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const PaymentItem& item = items[i];
        std::optional<Place> first;
        qsizetype open = 0;
        for (qsizetype n = 0; n < item.installments.size(); ++n) {
            const Installment& installment = item.installments[n];
            if (installment.isPaid || installment.isCancelled)
                continue;
            ++open;
            const Place place{installment.daysRemainingFrom(today), i, n};
            if (!first || place < *first)
                first = place;
        }
        if (!first)
            continue;
        const Category* category =
            upcomingCategory(item, categories, fallback, selectedCategory, query);
        if (!category)
            continue;
        categoryOf[std::size_t(i)] = category;
        strip.entryCount += open;
        const QString key = upcomingGroupKey(item);
        auto at = groupOfKey.constFind(key);
        if (at == groupOfKey.cend()) {
            at = groupOfKey.insert(key, groups.size());
            groups.push_back({*first, {}});
        }
        Group& group = groups[*at];
        group.first = std::min(group.first, *first);
        group.items.push_back(i);
    }
    strip.groupCount = qsizetype(groups.size());

    const auto shown = std::min(groups.size(), std::size_t(std::max(maxGroups, 0)));
    std::partial_sort(groups.begin(), groups.begin() + std::ptrdiff_t(shown), groups.end(),
                      [](const Group& a, const Group& b) { return a.first < b.first; });
    std::vector<Place> places;
    for (std::size_t g = 0; g < shown; ++g) {
        for (const qsizetype i : groups[g].items) {
            const QList<Installment>& installments = items[i].installments;
            for (qsizetype n = 0; n < installments.size(); ++n) {
                if (!installments[n].isPaid && !installments[n].isCancelled)
                    places.push_back({installments[n].daysRemainingFrom(today), i, n});
            }
        }
    }
    std::sort(places.begin(), places.end());
    std::vector<std::shared_ptr<const PaymentItem>> shared(std::size_t(items.size()));
    strip.entries.reserve(qsizetype(places.size()));
    for (const Place& place : places) {
        auto& item = shared[std::size_t(place.item)];
        if (!item)
            item = std::make_shared<const PaymentItem>(items[place.item]);
        strip.entries.append({item, item->installments[place.installment],
                              *categoryOf[std::size_t(place.item)], place.days});
    }
    return strip;
}

} // namespace PaymentTotals
