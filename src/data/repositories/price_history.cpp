#include "data/repositories/price_history.h"

#include "core/utils/currency_formatter.h"
#include "core/utils/uuid.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

std::optional<double> PriceStep::percent() const {
    if (std::abs(oldAmount) < PriceHistory::kSamePrice)
        return std::nullopt;
    return (newAmount - oldAmount) / oldAmount * 100.0;
}

namespace PriceHistory {

namespace {

// The title a renewal gives the finished period: the plan's title and the period's years.
std::optional<QString> planTitleOfPeriod(const QString& title) {
    if (!title.endsWith(u')'))
        return std::nullopt;
    static const QRegularExpression suffix(QStringLiteral("^(.+) \\(\\d{4}(?:–\\d{4})?\\)$"));
    const QRegularExpressionMatch match = suffix.match(title);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

// The id the renewal gave the finished period of `planId` that holds these instalments (it is
// named after the plan and the period's first and last due dates).
QString finishedPeriodId(const QString& planId, const PaymentItem& period) {
    const Installment* first = nullptr;
    const Installment* last = nullptr;
    for (const Installment& installment : period.installments) {
        if (!first || installment.dueDate < first->dueDate)
            first = &installment;
        if (!last || installment.dueDate >= last->dueDate)
            last = &installment;
    }
    if (!first)
        return {};
    return nameBasedUuid(planId + QStringLiteral("/finished/") + first->dueDate.toIso() + u'/' +
                         last->dueDate.toIso());
}

bool sameCurrency(const PaymentItem& a, const PaymentItem& b) {
    return a.currency.compare(b.currency, Qt::CaseInsensitive) == 0;
}

// For every item the index of the current plan of its subscription (itself when it is one).
// A period belongs to a plan of its base title when the renewal's id proves it, or else
// when category and currency agree and the period no longer renews itself (the id changes
// when a period's dates were edited afterwards).
QList<qsizetype> rootsOf(const QList<PaymentItem>& items) {
    QHash<QString, QList<qsizetype>> byTitle;
    byTitle.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        byTitle[items[i].title].append(i);

    QList<qsizetype> parent(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        parent[i] = i;
        const PaymentItem& period = items[i];
        const std::optional<QString> base = planTitleOfPeriod(period.title);
        if (!base || period.installments.isEmpty())
            continue;
        const auto candidates = byTitle.constFind(*base);
        if (candidates == byTitle.cend())
            continue;
        std::optional<qsizetype> chosen;
        for (qsizetype j : *candidates) {
            if (items[j].id != period.id && finishedPeriodId(items[j].id, period) == period.id) {
                chosen = j;
                break;
            }
        }
        if (!chosen && !period.isAutoRenew) {
            for (qsizetype j : *candidates) {
                if (items[j].id != period.id && items[j].categoryId == period.categoryId &&
                    sameCurrency(items[j], period)) {
                    chosen = j;
                    break;
                }
            }
        }
        if (chosen)
            parent[i] = *chosen;
    }
    // A base title is always shorter, so following parents ends.
    QList<qsizetype> roots(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        qsizetype at = i;
        for (qsizetype hops = 0; parent[at] != at && hops < items.size(); ++hops)
            at = parent[at];
        roots[i] = at;
    }
    return roots;
}

QDate firstDue(const PaymentItem& item) {
    QDate first;
    for (const Installment& installment : item.installments) {
        const QDate due = installment.dueDate.localDate();
        if (!first.isValid() || due < first)
            first = due;
    }
    return first;
}

// Each plan's earlier periods (roots index themselves: no entry).
QHash<qsizetype, QList<qsizetype>> periodsByRoot(const QList<qsizetype>& roots) {
    QHash<qsizetype, QList<qsizetype>> periods;
    for (qsizetype i = 0; i < roots.size(); ++i) {
        if (roots[i] != i)
            periods[roots[i]].append(i);
    }
    return periods;
}

// The chain's members in order: earlier periods by their first due date, the plan last.
QList<qsizetype> orderedChain(const QList<PaymentItem>& items, QList<qsizetype> periods,
                              qsizetype root) {
    std::stable_sort(periods.begin(), periods.end(), [&](qsizetype a, qsizetype b) {
        return firstDue(items[a]) < firstDue(items[b]);
    });
    periods.append(root);
    return periods;
}

// One not-cancelled instalment's day and amount.
struct Priced {
    QDate due;
    double amount;
};

// The chain's not-cancelled instalments by due date (earlier periods first on a tie).
QList<Priced> chainPrices(const QList<PaymentItem>& items, const QList<qsizetype>& chain) {
    QList<Priced> all;
    for (qsizetype index : chain) {
        for (const Installment& installment : items[index].installments) {
            if (!installment.isCancelled)
                all.append({installment.dueDate.localDate(), installment.amount});
        }
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const Priced& a, const Priced& b) { return a.due < b.due; });
    return all;
}

QList<PriceStep> stepsOf(const QList<Priced>& prices) {
    QList<PriceStep> result;
    for (qsizetype i = 1; i < prices.size(); ++i) {
        if (std::abs(prices[i].amount - prices[i - 1].amount) >= kSamePrice)
            result.append({prices[i].due, prices[i - 1].amount, prices[i].amount});
    }
    return result;
}

QList<qsizetype> chainIndexes(const PaymentItem& item, const QList<PaymentItem>& items,
                              const QList<qsizetype>& roots) {
    const auto at = std::find_if(items.begin(), items.end(),
                                 [&](const PaymentItem& other) { return other.id == item.id; });
    if (at == items.end())
        return {};
    const qsizetype root = roots[at - items.begin()];
    return orderedChain(items, periodsByRoot(roots).value(root), root);
}

QString percentText(double percent) {
    const QString digits = QString::number(std::abs(percent), 'f', 1).replace(u'.', u',');
    return (percent < 0 ? QStringLiteral("-%") : QStringLiteral("+%")) + digits;
}

} // namespace

QList<PaymentItem> renewalChain(const PaymentItem& item, const QList<PaymentItem>& items) {
    const QList<qsizetype> chain = chainIndexes(item, items, rootsOf(items));
    if (chain.isEmpty())
        return {item};
    QList<PaymentItem> result;
    for (qsizetype index : chain)
        result.append(items[index]);
    return result;
}

QList<PriceStep> history(const PaymentItem& item, const QList<PaymentItem>& items) {
    const QList<qsizetype> chain = chainIndexes(item, items, rootsOf(items));
    if (chain.isEmpty())
        return stepsOf(chainPrices({item}, {0}));
    return stepsOf(chainPrices(items, chain));
}

QString stepText(const PriceStep& step, const QString& currency) {
    QString text = step.date.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(": ") +
                   CurrencyFormatter::format(step.oldAmount, currency) + QStringLiteral(" → ") +
                   CurrencyFormatter::format(step.newAmount, currency);
    if (const std::optional<double> percent = step.percent())
        text += QStringLiteral(" (") + percentText(*percent) + u')';
    return text;
}

QList<PlanPriceImpact> yearImpacts(const QList<PaymentItem>& items, int year,
                                   const std::optional<QString>& categoryFilter) {
    const QList<qsizetype> roots = rootsOf(items);
    const QHash<qsizetype, QList<qsizetype>> periods = periodsByRoot(roots);
    const QDate newYear(year, 1, 1);
    QList<PlanPriceImpact> impacts;
    for (qsizetype root = 0; root < items.size(); ++root) {
        if (roots[root] != root)
            continue;
        const PaymentItem& plan = items[root];
        if (categoryFilter && plan.categoryId != *categoryFilter)
            continue;
        const QList<qsizetype> chain = orderedChain(items, periods.value(root), root);
        const QList<Priced> all = chainPrices(items, chain);
        // The price in force on 1 January; for a plan that starts later in the year, its
        // first price of the year.
        std::optional<double> base;
        for (const Priced& price : all) {
            if (price.due <= newYear || (!base && price.due.year() == year))
                base = price.amount;
            if (price.due > newYear && base)
                break;
        }
        if (!base)
            continue;
        double extra = 0;
        for (const Priced& price : all) {
            if (price.due.year() == year)
                extra += price.amount - *base;
        }
        if (std::abs(extra) < kSamePrice)
            continue;
        PlanPriceImpact impact;
        impact.itemId = plan.id;
        impact.title = plan.title;
        impact.currency = plan.currency;
        for (qsizetype index : chain)
            impact.memberIds.append(items[index].id);
        impact.amount = extra;
        impact.amountTRY = CurrencyFormatter::convertToTRY(plan.currency, extra);
        impacts.append(impact);
    }
    std::stable_sort(impacts.begin(), impacts.end(),
                     [](const PlanPriceImpact& a, const PlanPriceImpact& b) {
                         return a.amountTRY > b.amountTRY;
                     });
    return impacts;
}

} // namespace PriceHistory
