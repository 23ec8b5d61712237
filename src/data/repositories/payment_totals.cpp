#include "data/repositories/payment_totals.h"

#include "core/utils/turkish_text.h"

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
        if (selectedCategory && item.categoryId != *selectedCategory)
            continue;
        const auto found = std::find_if(categories.begin(), categories.end(),
                                        [&](const Category& c) { return c.id == item.categoryId; });
        const Category& category = found != categories.end() ? *found : fallback;
        if (!query.isEmpty()) {
            const bool matches = turkishContains(item.title, query) ||
                                 turkishContains(item.subCategory.value_or(QString()), query) ||
                                 turkishContains(category.name, query) ||
                                 turkishContains(item.notes.value_or(QString()), query);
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
    for (const Open& o : open) {
        auto& item = shared[size_t(o.item - items.constData())];
        if (!item)
            item = std::make_shared<const PaymentItem>(*o.item);
        entries.append({item, *o.installment, *o.category, o.daysRemaining});
    }
    return entries;
}

} // namespace PaymentTotals
