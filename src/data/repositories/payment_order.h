#pragma once

#include "data/models/payment_item.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

// Order of the dashboard list.
enum class SortOrder { upcoming, recentlyPaid, stopped, newest, oldest };

// How the repository orders and searches its loaded items for the dashboard list. Shared with
// the dashboard, which moves one plan into place after a write instead of sorting them all.
namespace PaymentOrder {

// Sort key of one item, computed once per read instead of once per comparison.
struct SortKey {
    qsizetype index = 0; // position in the loaded list: keeps equal keys in that order
    qint64 number = 0;   // days remaining, due date or creation time, by order
    bool hasKey = true;
};

SortKey sortKeyOf(const PaymentItem& item, qsizetype index, SortOrder order, QDate today);
// By key alone (the order a stable sort of the loaded list gives).
bool sortsBefore(const SortKey& a, const SortKey& b, SortOrder order);
// By key, then by position in the loaded list: the place of each item in the sorted list.
bool listedBefore(const SortKey& a, const SortKey& b, SortOrder order);
// Title or subcategory contains the query (folded with turkishFold); an empty query matches.
bool matchesSearch(const PaymentItem& item, const QString& foldedQuery);

} // namespace PaymentOrder
