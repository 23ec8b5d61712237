/*
 * Turns the dashboard's visible payment items into list rows. groupItems buckets the items by
 * category id. setGroups flattens the groups into a header row per group and a card row per item
 * of each expanded group, then diffs the new rows against the old ones. When every row keeps its
 * identity, only rows whose drawn content differs emit dataChanged; otherwise the model resets.
 * The comparison helpers compare stored DateTime forms to avoid DateTime's own equality, and use
 * its ordering only when two zone flags differ.
 */
#include "ui/screens/payment_list_model.h"

#include "core/utils/currency_formatter.h"

#include <QHash>

#include <algorithm>

// An item without a total adds 0, so totals of 250 and none give 250, formatted in the first
// item's currency. An empty group formats 0 with "TRY".
QString PaymentGroup::sumText() const {
    double sum = 0;
    for (const PaymentItem& item : items)
        sum += item.totalAmount.value_or(0);
    const QString currency = items.isEmpty() ? QStringLiteral("TRY") : items.first().currency;
    return QStringLiteral("Toplam: ~") + CurrencyFormatter::format(sum, currency);
}

// Header rows match on their expanded state and card rows on item id. lastInGroup is part of the
// identity, so a row that becomes or stops being its group's last row resets the model.
bool PaymentListModel::Row::sameIdentity(const Row& other) const {
    if (kind != other.kind || categoryId != other.categoryId || lastInGroup != other.lastInGroup)
        return false;
    return kind == Kind::groupHeader ? expanded == other.expanded : item.id == other.item.id;
}

namespace {

// Same stored value. DateTime's == compares instants, which costs a time-zone conversion per
// call; a list of thousands of rows compares the stored form instead.
bool sameStamp(const DateTime& a, const DateTime& b) {
    // Two values naming the same instant in different stored forms count as different here; in
    // sameContent, that at most repaints a row.
    return a.date() == b.date() && a.microsOfDay() == b.microsOfDay() && a.isUtc() == b.isUtc();
}

bool sameLook(const Category& a, const Category& b) {
    return a.id == b.id && a.name == b.name && a.iconKey == b.iconKey && a.colorHex == b.colorHex;
}

// Compares element by element in order, so a reordered list counts as changed.
bool sameInstallments(const QList<Installment>& a, const QList<Installment>& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const Installment& x = a[i];
        const Installment& y = b[i];
        if (x.id != y.id || x.isPaid != y.isPaid || x.isCancelled != y.isCancelled ||
            x.amount != y.amount || x.installmentNumber != y.installmentNumber ||
            x.totalInstallments != y.totalInstallments || !sameStamp(x.dueDate, y.dueDate))
            return false;
    }
    return true;
}

// The item's next pending instalment (as PaymentItem::nextPendingInstallment), comparing due
// dates in their stored form when they share a zone flag, which orders them as instants do.
std::optional<Installment> nextPending(const PaymentItem& item) {
    // Skips paid and cancelled instalments. The strict comparison keeps the first of two equal due
    // dates, and when the zone flags differ the code falls back to DateTime's operator<.
    const Installment* next = nullptr;
    for (const Installment& i : item.installments) {
        if (i.isPaid || i.isCancelled)
            continue;
        if (!next) {
            next = &i;
            continue;
        }
        const DateTime& a = i.dueDate;
        const DateTime& b = next->dueDate;
        const bool earlier = a.isUtc() == b.isUtc() ? std::pair(a.date(), a.microsOfDay()) <
                                                          std::pair(b.date(), b.microsOfDay())
                                                    : a < b;
        if (earlier)
            next = &i;
    }
    return next ? std::optional<Installment>(*next) : std::nullopt;
}

} // namespace

// The category look is compared for both row kinds. A card's installment field is not compared
// directly because it is derived from the installments, which are compared.
bool PaymentListModel::Row::sameContent(const Row& other) const {
    if (!sameLook(category, other.category))
        return false;
    if (kind == Kind::groupHeader)
        return itemCount == other.itemCount && sumText == other.sumText;
    const PaymentItem& a = item;
    const PaymentItem& b = other.item;
    return a.title == b.title && a.subCategory == b.subCategory && a.totalAmount == b.totalAmount &&
           a.currency == b.currency && a.isStopped == b.isStopped &&
           sameStamp(a.updatedAt, b.updatedAt) && sameInstallments(a.installments, b.installments);
}

QList<PaymentGroup> PaymentListModel::groupItems(const QList<PaymentItem>& visible,
                                                 const QList<Category>& categories) {
    QList<PaymentGroup> groups;
    // groupIndex maps a category id to its position in groups, so each item finds its group
    // without a scan while the groups keep first-occurrence order.
    QHash<QString, qsizetype> groupIndex;
    for (const PaymentItem& item : visible) {
        auto found = groupIndex.constFind(item.categoryId);
        if (found == groupIndex.constEnd()) {
            PaymentGroup group;
            group.categoryId = item.categoryId;
            // The categories are searched linearly once per new group, not once per item.
            auto category =
                std::find_if(categories.begin(), categories.end(),
                             [&](const Category& c) { return c.id == item.categoryId; });
            if (category != categories.end()) {
                group.category = *category;
            } else {
                // The fallback category takes the id as its name and gets a fixed colour and icon
                // key.
                group.category.id = item.categoryId;
                group.category.name = item.categoryId;
                group.category.colorHex = QStringLiteral("9E9E9E");
                group.category.iconKey = QStringLiteral("category");
            }
            // insert returns an iterator to the new entry, which the append below reuses.
            found = groupIndex.insert(item.categoryId, groups.size());
            groups.append(group);
        }
        groups[*found].items.append(item);
    }
    return groups;
}

PaymentListModel::PaymentListModel(QObject* parent)
    : QAbstractListModel(parent) {}

void PaymentListModel::setGroups(const QList<PaymentGroup>& groups,
                                 const QSet<QString>& expandedCategoryIds) {
    QList<Row> rows;
    for (const PaymentGroup& group : groups) {
        Row header;
        header.kind = Kind::groupHeader;
        header.categoryId = group.categoryId;
        header.category = group.category;
        header.itemCount = int(group.items.size());
        header.sumText = group.sumText();
        header.expanded = expandedCategoryIds.contains(group.categoryId);
        // A collapsed group's header is its only row, so the header closes the group.
        header.lastInGroup = !header.expanded;
        rows.append(header);
        if (!header.expanded)
            continue;
        for (const PaymentItem& item : group.items) {
            Row card;
            card.kind = Kind::card;
            card.categoryId = group.categoryId;
            card.category = group.category;
            card.item = item;
            card.installment = nextPending(item);
            rows.append(card);
        }
        // The last card of an expanded group closes it. If the group has no items, rows.last() is
        // the header itself.
        rows.last().lastInGroup = true;
    }

    // Rows are compared pairwise at the same positions, so an inserted row shifts the rest and
    // forces a reset.
    bool sameShape = rows.size() == m_rows.size();
    for (qsizetype i = 0; sameShape && i < rows.size(); ++i)
        sameShape = rows[i].sameIdentity(m_rows[i]);
    if (!sameShape) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    // Same rows: repaint only those whose content changed (a paid instalment, a new title...).
    // Unchanged rows take the new records too, so the previous data set is not kept alive.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const bool same = rows[i].sameContent(m_rows[i]);
        // Even unchanged rows take the new record, which releases the old copies.
        m_rows[i] = std::move(rows[i]);
        if (same)
            continue;
        const QModelIndex changed = index(int(i));
        // Emits one dataChanged per changed row; neighbouring rows are not merged into a range.
        Q_EMIT dataChanged(changed, changed);
    }
}

int PaymentListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PaymentListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& r = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return r.kind == Kind::groupHeader ? r.category.name : r.item.title;
    case KindRole:
        return int(r.kind);
    case ItemIdRole:
        // Header rows also return an id, taken from their default-constructed item.
        return r.item.id;
    case CategoryIdRole:
        return r.categoryId;
    default:
        return {};
    }
}

// Linear scan. The result is -1 when the item's group is collapsed or the item is absent.
int PaymentListModel::rowOfItem(const QString& itemId) const {
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].kind == Kind::card && m_rows[i].item.id == itemId)
            return int(i);
    }
    return -1;
}

int PaymentListModel::rowOfGroup(const QString& categoryId) const {
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].kind == Kind::groupHeader && m_rows[i].categoryId == categoryId)
            return int(i);
    }
    return -1;
}
