/*
 * Computes per-item sort keys and search matches for the dashboard list. sortKeyOf reduces an item
 * to one number (plus a presence flag) for the chosen order. sortsBefore compares two keys, and
 * listedBefore breaks ties by loaded position, giving a total order. matchesSearch expects a query
 * that is already folded.
 */
#include "data/repositories/payment_order.h"

#include "core/utils/turkish_text.h"

#include <optional>

namespace {

// Stands for an item with no open instalment under the upcoming order; it is larger than any real
// day count, so such items sort last.
constexpr int kNoPendingKey = 999999;

// Local wall-clock time as one number; orders local values without a time-zone lookup.
qint64 wallClockKey(const DateTime& value) {
    const DateTime local = value.isUtc() ? value.toLocal() : value;
    // Julian day times micros per day plus micros of day gives one number that grows with local
    // wall-clock time.
    return local.date().toJulianDay() * DateTime::kMicrosPerDay + local.microsOfDay();
}

} // namespace

namespace PaymentOrder {

SortKey sortKeyOf(const PaymentItem& item, qsizetype index, SortOrder order, QDate today) {
    SortKey key{index, 0, true};
    switch (order) {
    case SortOrder::upcoming: {
        // Due dates are local midnights: the earliest calendar day is the earliest due date,
        // and comparing days avoids a time-zone lookup per comparison.
        std::optional<qint64> next;
        for (const Installment& i : item.installments) {
            // Paid and cancelled instalments are not upcoming; an item with none left falls back
            // to kNoPendingKey.
            if (i.isPaid || i.isCancelled)
                continue;
            const qint64 days = i.daysRemainingFrom(today);
            if (!next || days < *next)
                next = days;
        }
        key.number = next.value_or(kNoPendingKey);
        break;
    }
    case SortOrder::recentlyPaid: {
        // Stays false when the item has no paid instalment; sortsBefore then puts it after every
        // item that has one.
        key.hasKey = false;
        for (const Installment& i : item.installments) {
            if (!i.isPaid)
                continue;
            // The key is the latest due date among paid instalments, not the paid date.
            const qint64 due = wallClockKey(i.dueDate);
            if (!key.hasKey || due > key.number)
                key.number = due;
            key.hasKey = true;
        }
        break;
    }
    case SortOrder::stopped:
        // Stopped items get 0, so they come before running ones.
        key.number = item.isStopped ? 0 : 1;
        break;
    case SortOrder::newest:
    case SortOrder::oldest:
        key.number = item.createdAt.toEpochMicros();
        break;
    }
    return key;
}

bool sortsBefore(const SortKey& a, const SortKey& b, SortOrder order) {
    switch (order) {
    case SortOrder::upcoming:
    case SortOrder::stopped:
    case SortOrder::oldest:
        return a.number < b.number;
    case SortOrder::newest:
        return a.number > b.number;
    case SortOrder::recentlyPaid:
        if (a.hasKey != b.hasKey)
            return a.hasKey; // items without a paid instalment go last
        // Two items that both lack a key compare as equal, so the loaded order decides between
        // them.
        return a.hasKey && a.number > b.number;
    }
    return false;
}

bool listedBefore(const SortKey& a, const SortKey& b, SortOrder order) {
    if (sortsBefore(a, b, order))
        return true;
    if (sortsBefore(b, a, order))
        return false;
    // The index decides only when neither key sorts before the other.
    return a.index < b.index;
}

bool matchesSearch(const PaymentItem& item, const QString& foldedQuery) {
    if (foldedQuery.isEmpty())
        return true;
    // A subcategory, when present, is searched as well as the title.
    return turkishContains(item.title, foldedQuery) ||
           (item.subCategory && turkishContains(*item.subCategory, foldedQuery));
}

} // namespace PaymentOrder
