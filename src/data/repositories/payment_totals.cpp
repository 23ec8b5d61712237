/*
 * Sums the instalments of loaded plans for one calendar year and builds the upcoming lists of open
 * instalments. yearShareOf reduces one plan to its year's figures, and addYearShare folds those
 * into YearTotals, which every single-figure getter reads. The upcoming list and the dashboard
 * strip both filter plans through upcomingCategory. The strip first reduces each plan to an
 * UpcomingShare, groups plans by title and picks the soonest groups. Then it expands only those
 * groups' open instalments, in the same order the whole list would give them.
 */
#include "data/repositories/payment_totals.h"

#include "core/utils/turkish_text.h"

#include <QHash>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

// The year is taken from the local date of the due time, so an instalment due just after local
// midnight on 1 January counts in the new year.
bool inYear(const Installment& installment, int year) {
    return installment.dueDate.localDate().year() == year;
}

} // namespace

// Converts the per-currency year sums to TRY through CurrencyFormatter, instead of adding up the
// already converted paid and pending figures.
double YearTotals::estimatedInTRY() const {
    return CurrencyFormatter::calculateTotalInTRY(byCurrency);
}

namespace PaymentTotals {

// The category shown or credited for a plan whose categoryId matches none of the loaded
// categories. It is built anew on each call, never taken from the list.
Category fallbackCategory() {
    Category category;
    category.id = QStringLiteral("other");
    category.name = QStringLiteral("Diğer");
    category.iconKey = QStringLiteral("category");
    category.colorHex = QStringLiteral("9E9E9E");
    return category;
}

// Cancelled instalments and those due in other years are skipped, so a plan with nothing in the
// year leaves currency empty and adds nothing per currency. Amounts are summed in the plan's
// currency and converted once at the end. For example, a paid 100 and an open 50 at a rate of 30
// give paidInTRY 3000 and pendingInTRY 1500.
YearShare yearShareOf(const PaymentItem& item, int year, QDate today) {
    YearShare share;
    const double rate = CurrencyFormatter::rateToTRY(item.currency);
    double paid = 0;
    double pending = 0;
    for (const Installment& installment : item.installments) {
        if (installment.isCancelled)
            continue;
        const QDate due = installment.dueDate.localDate();
        if (due.year() != year)
            continue;
        if (share.currency.isEmpty())
            share.currency = item.currency.toUpper();
        share.inCurrency += installment.amount;
        if (installment.isPaid) {
            paid += installment.amount;
            continue;
        }
        pending += installment.amount;
        // An invalid today, which the pending, paid, per-currency and estimated totals pass,
        // leaves the overdue figures at zero. Something due today is not yet overdue.
        if (today.isValid() && due < today) {
            share.overdueInTRY += installment.amount * rate;
            ++share.overdueCount;
        }
    }
    share.paidInTRY = paid * rate;
    share.pendingInTRY = pending * rate;
    return share;
}

void addYearShare(YearTotals& totals, const YearShare& share) {
    // The empty currency marks a plan with no instalment in the year, so it does not create a zero
    // entry in byCurrency.
    if (!share.currency.isEmpty())
        totals.byCurrency.amountFor(share.currency) += share.inCurrency;
    totals.paidInTRY += share.paidInTRY;
    totals.pendingInTRY += share.pendingInTRY;
    totals.overdueInTRY += share.overdueInTRY;
    totals.overdueCount += share.overdueCount;
}

YearTotals yearTotals(const QList<PaymentItem>& items, int year, QDate today) {
    YearTotals totals;
    for (const PaymentItem& item : items)
        addYearShare(totals, yearShareOf(item, year, today));
    return totals;
}

// Each of these getters runs the full year pass and keeps one field.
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

// Every loaded category gets a row, even with zero, in the categories' order. A plan whose
// category is unknown is credited to the first row.
QList<CategoryTotal> categoryExpenseTotals(const QList<PaymentItem>& items,
                                           const QList<Category>& categories, int year) {
    QList<CategoryTotal> totals;
    totals.reserve(categories.size() + 1);
    for (const Category& category : categories)
        totals.append({category, 0.0});

    for (const PaymentItem& item : items) {
        double sum = 0;
        for (const Installment& installment : item.installments) {
            // Paid and open instalments both count here; only cancelled ones are left out.
            if (!installment.isCancelled && inYear(installment, year))
                sum += installment.amount;
        }
        sum *= CurrencyFormatter::rateToTRY(item.currency);
        auto target = std::find_if(totals.begin(), totals.end(), [&](const CategoryTotal& t) {
            return t.category.id == item.categoryId;
        });
        // This also runs for a plan whose year sum is zero, so with no categories the fallback row
        // appears as soon as any plan exists.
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
    // A selected category that matches nothing leaves every plan out. The search uses the
    // Turkish-folded query, and the texts are compared through turkishContains.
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

// Lists each open instalment of every plan that passes the filter and search, soonest first. Ties
// keep the plans' order and then each plan's instalment order, because the sort is stable.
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
    // One shared copy per plan, indexed by the plan's position in items. All entries of a plan
    // point to the same copy.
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
        // The pointer difference is valid because each o.item points into items itself, which the
        // loop above iterated by const reference.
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

// firstDays and firstInstallment pick the soonest open instalment. On equal days the lower index
// wins, because the test is strict. The category is looked up only when something is open, so a
// plan with nothing open stays unlisted.
UpcomingShare upcomingShareOf(const PaymentItem& item, const QList<Category>& categories,
                              const std::optional<QString>& selectedCategory,
                              const QString& foldedQuery, QDate today) {
    UpcomingShare share;
    for (qsizetype n = 0; n < item.installments.size(); ++n) {
        const Installment& installment = item.installments[n];
        if (installment.isPaid || installment.isCancelled)
            continue;
        const int days = installment.daysRemainingFrom(today);
        if (share.open == 0 || days < share.firstDays) {
            share.firstDays = days;
            share.firstInstallment = n;
        }
        ++share.open;
    }
    if (share.open == 0)
        return share;
    const Category fallback = fallbackCategory();
    const Category* category =
        upcomingCategory(item, categories, fallback, selectedCategory, foldedQuery);
    if (!category)
        return share;
    share.listed = true;
    // -1 stands for the fallback category; otherwise this is the index into categories, which
    // stripOfShares reads back.
    share.category = category == &fallback ? -1 : category - categories.constData();
    share.groupKey = upcomingGroupKey(item);
    return share;
}

// shares must hold one pointer per plan, in the same order as items.
UpcomingStrip stripOfShares(const QList<PaymentItem>& items,
                            const std::vector<const UpcomingShare*>& shares,
                            const QList<Category>& categories, QDate today, int maxGroups) {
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
    constexpr std::size_t kUnlisted = std::size_t(-1);
    std::vector<Place> groupFirst; // each group's soonest entry
    std::vector<std::size_t> groupOf(std::size_t(items.size()), kUnlisted);
    QHash<QString, std::size_t> groupOfKey;
    groupOfKey.reserve(items.size());
    UpcomingStrip strip;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const UpcomingShare& share = *shares[std::size_t(i)];
        if (!share.listed)
            continue;
        // entryCount counts every listed open instalment, including those of groups the strip does
        // not show.
        strip.entryCount += share.open;
        const Place first{share.firstDays, i, share.firstInstallment};
        auto at = groupOfKey.constFind(share.groupKey);
        if (at == groupOfKey.cend()) {
            at = groupOfKey.insert(share.groupKey, groupFirst.size());
            groupFirst.push_back(first);
        }
        // A group's place is its soonest entry over all its plans, with the same tie order as the
        // whole list.
        groupFirst[*at] = std::min(groupFirst[*at], first);
        groupOf[std::size_t(i)] = *at;
    }
    strip.groupCount = qsizetype(groupFirst.size());

    std::vector<std::size_t> order(groupFirst.size());
    for (std::size_t g = 0; g < order.size(); ++g)
        order[g] = g;
    // A negative maxGroups shows no group. For example, with groups rent at 3 days, gym at -1 and
    // phone at 10, a maxGroups of 2 shows gym and rent.
    const auto shown = std::min(order.size(), std::size_t(std::max(maxGroups, 0)));
    std::partial_sort(order.begin(), order.begin() + std::ptrdiff_t(shown), order.end(),
                      [&](std::size_t a, std::size_t b) { return groupFirst[a] < groupFirst[b]; });
    std::vector<bool> isShown(groupFirst.size(), false);
    for (std::size_t g = 0; g < shown; ++g)
        isShown[order[g]] = true;
    std::vector<Place> places;
    // Every open instalment of a shown group's plans is listed, not only each group's soonest one.
    for (qsizetype i = 0; i < items.size(); ++i) {
        const std::size_t group = groupOf[std::size_t(i)];
        if (group == kUnlisted || !isShown[group])
            continue;
        const QList<Installment>& installments = items[i].installments;
        for (qsizetype n = 0; n < installments.size(); ++n) {
            if (!installments[n].isPaid && !installments[n].isCancelled)
                places.push_back({installments[n].daysRemainingFrom(today), i, n});
        }
    }
    // Sorting by days, plan index and instalment index reproduces the order the whole list's
    // stable sort would give.
    std::sort(places.begin(), places.end());
    const Category fallback = fallbackCategory();
    std::vector<std::shared_ptr<const PaymentItem>> shared(std::size_t(items.size()));
    strip.entries.reserve(qsizetype(places.size()));
    for (const Place& place : places) {
        auto& item = shared[std::size_t(place.item)];
        if (!item)
            item = std::make_shared<const PaymentItem>(items[place.item]);
        const qsizetype category = shares[std::size_t(place.item)]->category;
        strip.entries.append({item, item->installments[place.installment],
                              category < 0 ? fallback : categories[category], place.days});
    }
    return strip;
}

UpcomingStrip upcomingStrip(const QList<PaymentItem>& items, const QList<Category>& categories,
                            const std::optional<QString>& selectedCategory,
                            const QString& searchQuery, QDate today, int maxGroups) {
    // The query is trimmed and folded once here and handed to every upcomingShareOf call.
    const QString query = turkishFold(searchQuery.trimmed());
    std::vector<UpcomingShare> shares;
    shares.reserve(std::size_t(items.size()));
    std::vector<const UpcomingShare*> ofItem;
    ofItem.reserve(std::size_t(items.size()));
    for (const PaymentItem& item : items) {
        shares.push_back(upcomingShareOf(item, categories, selectedCategory, query, today));
        // The reserve above keeps these pointers valid, since push_back does not reallocate within
        // the reserved capacity.
        ofItem.push_back(&shares.back());
    }
    return stripOfShares(items, ofItem, categories, today, maxGroups);
}

} // namespace PaymentTotals
