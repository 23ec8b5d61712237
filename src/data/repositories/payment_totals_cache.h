#pragma once

#include "data/repositories/payment_totals.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// This year's totals and the upcoming strip kept per plan, so that after a change to a few
// plans only their parts are worked out again (the instalments of thousands of plans are most
// of a redraw). Answers what PaymentTotals::yearTotals and PaymentTotals::upcomingStrip answer
// over the same items.
class PaymentTotalsCache {
public:
    // What the figures depend on besides the items.
    struct Scope {
        QList<Category> categories;
        std::optional<QString> selectedCategory;
        QString searchQuery;
        QDate today;

        bool operator==(const Scope&) const = default;
    };

    // Works every plan out again.
    void rebuild(const QList<PaymentItem>& items, Scope scope);
    // Works out again the plans of `itemIds` that `items` holds and forgets the others. False,
    // and nothing done, when the scope is not that of the last rebuild: rebuild then.
    bool update(const QList<PaymentItem>& items, const Scope& scope, const QSet<QString>& itemIds);

    YearTotals yearTotals(const QList<PaymentItem>& items) const;
    UpcomingStrip upcomingStrip(const QList<PaymentItem>& items, int maxGroups) const;

private:
    struct Shares {
        YearShare year;
        UpcomingShare upcoming;
    };
    Shares sharesOf(const PaymentItem& item) const;
    // A plan the cache has not seen (it changed unannounced) is worked out on the spot.
    const Shares& sharesOf(const PaymentItem& item, Shares& spare) const;

    bool m_built = false;
    Scope m_scope;
    QString m_foldedQuery;
    QHash<QString, Shares> m_shares; // by plan id
};
