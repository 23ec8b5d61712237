#pragma once

#include "data/models/payment_item.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The prices a plan had, read from its instalments alone (nothing about prices is stored),
// across the renewed periods that stay behind as plans of their own ("Netflix (2025)").

// The amount changed from this due date on.
struct PriceStep {
    QDate date; // due date of the first not-cancelled instalment at the new amount
    double oldAmount = 0;
    double newAmount = 0;

    // Change in percent of the old amount; absent when the old amount was 0.
    std::optional<double> percent() const;
};

// What one plan (with its earlier periods) costs in a year more than at the prices of
// 1 January; negative when it got cheaper.
struct PlanPriceImpact {
    QString itemId; // the current plan
    QString title;
    QString currency;
    QStringList memberIds; // the plan and its earlier periods
    double amount = 0;     // in the plan's currency
    double amountTRY = 0;
};

namespace PriceHistory {

// Two amounts closer than this are the same price (amounts are stored unrounded).
inline constexpr double kSamePrice = 0.005;

// The current plan and the earlier periods of its subscription among `items`, oldest period
// first and the current plan last. `item` may be any of them; alone when it has none.
QList<PaymentItem> renewalChain(const PaymentItem& item, const QList<PaymentItem>& items);

// The price changes over the chain of `item` (its not-cancelled instalments by due date),
// oldest first.
QList<PriceStep> history(const PaymentItem& item, const QList<PaymentItem>& items);

// "01.03.2026: 199,99 ₺ → 229,99 ₺ (+%15,0)"; without the part in brackets when the old
// amount was 0.
QString stepText(const PriceStep& step, const QString& currency);

// Per plan with a change that counts in `year`, the largest lira figure first. Only plans of
// the category `categoryFilter` when one is given.
QList<PlanPriceImpact> yearImpacts(const QList<PaymentItem>& items, int year,
                                   const std::optional<QString>& categoryFilter = std::nullopt);

} // namespace PriceHistory
