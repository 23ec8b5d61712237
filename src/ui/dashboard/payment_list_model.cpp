/*
 * Turns the dashboard's visible payment items into a flat row list: one header per category group,
 * followed by one card row per item when that group is expanded. groupItems groups items in
 * first-seen order. setGroups rebuilds every row, then either resets the model or, when each row
 * keeps its identity, emits dataChanged only for rows whose content differs. updateItem applies a
 * single item's change with remove, move and insert notifications in place. sameIdentity and
 * sameContent choose between these paths; the helpers compare dates in their stored form to avoid
 * time-zone conversions.
 */
#include "ui/dashboard/payment_list_model.h"

#include "core/utils/currency_formatter.h"
#include "ui/widgets/payment_card.h"

#include <QHash>

#include <algorithm>

namespace {

// One currency: its own sum. Several: converted to lira, as the totals strip does, never
// amounts of different currencies added as they are.
QString sumTextOf(const CurrencyAmounts& sums) {
    if (sums.entries().size() == 1)
        return QStringLiteral("Toplam: ~") +
               CurrencyFormatter::format(sums.entries().first().second,
                                         sums.entries().first().first);
    return QStringLiteral("Toplam: ~") +
           CurrencyFormatter::format(CurrencyFormatter::calculateTotalInTRY(sums),
                                     QStringLiteral("TRY"));
}

} // namespace

QString PaymentGroup::sumText() const {
    CurrencyAmounts sums;
    // Currencies are upper-cased so differently cased codes add into one entry, and an item
    // without a total counts as 0.
    for (const PaymentItem& item : items)
        sums.add(item.currency.toUpper(), item.totalAmount.value_or(0));
    return sumTextOf(sums);
}

bool PaymentListModel::Row::sameIdentity(const Row& other) const {
    // lastInGroup is part of identity, so a change in where a group's frame closes makes setGroups
    // reset rather than repaint.
    if (kind != other.kind || categoryId != other.categoryId || lastInGroup != other.lastInGroup)
        return false;
    return kind == Kind::groupHeader ? expanded == other.expanded : item.id == other.item.id;
}

namespace {

// Same stored value. DateTime's == compares instants, which costs a time-zone conversion per
// call; a list of thousands of rows compares the stored form instead.
bool sameStamp(const DateTime& a, const DateTime& b) {
    // Two equal instants stored in different forms count as different here; that only costs an
    // extra repaint.
    return a.date() == b.date() && a.microsOfDay() == b.microsOfDay() && a.isUtc() == b.isUtc();
}

bool sameLook(const Category& a, const Category& b) {
    return a.id == b.id && a.name == b.name && a.iconKey == b.iconKey && a.colorHex == b.colorHex;
}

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
        // With the same zone flag, the (date, micros) pair orders like the instant; only mixed
        // flags pay for operator<. A strict < keeps the first of two equal due dates.
        const bool earlier = a.isUtc() == b.isUtc() ? std::pair(a.date(), a.microsOfDay()) <
                                                          std::pair(b.date(), b.microsOfDay())
                                                    : a < b;
        if (earlier)
            next = &i;
    }
    return next ? std::optional<Installment>(*next) : std::nullopt;
}

// The group's category, or a grey stand-by named after an id that has none.
Category groupCategory(const QString& categoryId, const QList<Category>& categories) {
    auto found = std::find_if(categories.begin(), categories.end(),
                              [&](const Category& c) { return c.id == categoryId; });
    if (found != categories.end())
        return *found;
    Category standBy;
    standBy.id = categoryId;
    standBy.name = categoryId;
    // A missing category still gets a header: grey, with the generic icon, and named by its own
    // id.
    standBy.colorHex = QStringLiteral("9E9E9E");
    standBy.iconKey = QStringLiteral("category");
    return standBy;
}

PaymentListModel::Row cardRow(const QString& categoryId, const Category& category,
                              const PaymentItem& item) {
    PaymentListModel::Row card;
    card.kind = PaymentListModel::Kind::card;
    card.categoryId = categoryId;
    card.category = category;
    card.item = item;
    card.installment = nextPending(item);
    return card;
}

// A group of the shown items: its category id and its items' positions, in list order.
struct GroupPlan {
    QString categoryId;
    std::vector<qsizetype> members;
};

// Mirrors groupItems' first-seen order, so plan groups line up with the headers setGroups builds.
// Example: categories A, B, A give A {0, 2} and B {1}; members stay in ascending list order.
std::vector<GroupPlan> planGroups(const QList<PaymentItem>& visible) {
    std::vector<GroupPlan> groups;
    QHash<QString, size_t> at;
    for (qsizetype i = 0; i < visible.size(); ++i) {
        auto found = at.constFind(visible[i].categoryId);
        if (found == at.cend()) {
            found = at.insert(visible[i].categoryId, groups.size());
            groups.push_back({visible[i].categoryId, {}});
        }
        groups[*found].members.push_back(i);
    }
    return groups;
}

} // namespace

bool PaymentListModel::Row::sameContent(const Row& other) const {
    if (!sameLook(category, other.category))
        return false;
    if (kind == Kind::groupHeader)
        return itemCount == other.itemCount && sumText == other.sumText;
    const PaymentItem& a = item;
    const PaymentItem& b = other.item;
    // Covers the item fields that sameContent compares, including installments and updatedAt, so
    // that the view repaints a card when one of them changes.
    return a.title == b.title && a.subCategory == b.subCategory && a.totalAmount == b.totalAmount &&
           a.currency == b.currency && a.isStopped == b.isStopped &&
           sameStamp(a.updatedAt, b.updatedAt) && sameInstallments(a.installments, b.installments);
}

QList<PaymentGroup> PaymentListModel::groupItems(const QList<PaymentItem>& visible,
                                                 const QList<Category>& categories) {
    QList<PaymentGroup> groups;
    QHash<QString, qsizetype> groupIndex;
    for (const PaymentItem& item : visible) {
        auto found = groupIndex.constFind(item.categoryId);
        if (found == groupIndex.constEnd()) {
            PaymentGroup group;
            group.categoryId = item.categoryId;
            group.category = groupCategory(item.categoryId, categories);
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
        // A collapsed group ends at its header, so the header closes the frame.
        header.lastInGroup = !header.expanded;
        rows.append(header);
        if (!header.expanded)
            continue;
        for (const PaymentItem& item : group.items)
            rows.append(cardRow(group.categoryId, group.category, item));
        // An expanded group closes on its last card; for a group with no items, rows.last() is the
        // header itself.
        rows.last().lastInGroup = true;
    }

    // The cheap identity pass runs first; any mismatch in count or order means a full reset.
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
        // The new row replaces the old one even when equal, so m_rows holds no records from the
        // previous data set.
        m_rows[i] = std::move(rows[i]);
        if (same)
            continue;
        const QModelIndex changed = index(int(i));
        Q_EMIT dataChanged(changed, changed);
    }
}

void PaymentListModel::updateItem(const QString& itemId, const QList<PaymentItem>& visible,
                                  const QList<Category>& categories,
                                  const QSet<QString>& expandedCategoryIds) {
    // Edits the current rows toward what setGroups would build for `visible`, with notifications
    // that cover only what this one item's change requires.
    const std::vector<GroupPlan> groups = planGroups(visible);
    // Where the plan is now: its group and its place among the group's items.
    const GroupPlan* target = nullptr;
    qsizetype member = -1;
    for (const GroupPlan& group : groups) {
        // Finds the plan group holding the item and its index among that group's members; target
        // stays null when the item is no longer visible.
        for (size_t m = 0; m < group.members.size() && !target; ++m) {
            if (visible[group.members[m]].id == itemId) {
                target = &group;
                member = qsizetype(m);
            }
        }
        if (target)
            break;
    }
    // The card belongs in the list only if the item is visible and its group is expanded; step 1
    // removes the card otherwise.
    const bool cardShown = target && expandedCategoryIds.contains(target->categoryId);

    // 1. The plan's card leaves a group it no longer belongs to (or a closed one).
    if (const int row = rowOfItem(itemId);
        row >= 0 && (!cardShown || m_rows[row].categoryId != target->categoryId))
        removeRows(row, row);

    // 2. Groups left empty go.
    QSet<QString> present;
    for (const GroupPlan& group : groups)
        present.insert(group.categoryId);
    // Walks backwards so removals never shift rows still to be visited. Each removal takes the
    // header together with its cards, up to groupEnd.
    for (qsizetype row = m_rows.size() - 1; row >= 0; --row) {
        if (m_rows[row].kind == Kind::groupHeader && !present.contains(m_rows[row].categoryId))
            removeRows(row, groupEnd(row) - 1);
    }

    // 3. Groups that changed place move as blocks; groups that appear are inserted.
    qsizetype row = 0;
    // Rows before `row` already match the plan in order, so the header search starts at `row` and
    // cannot pick a group already placed.
    for (const GroupPlan& group : groups) {
        // Groups before this one are in place: its header, if any, comes later.
        qsizetype header = row;
        while (header < m_rows.size() && (m_rows[header].kind != Kind::groupHeader ||
                                          m_rows[header].categoryId != group.categoryId))
            ++header;
        if (header == m_rows.size()) {
            QList<Row> block;
            Row head;
            head.kind = Kind::groupHeader;
            head.categoryId = group.categoryId;
            head.category = groupCategory(group.categoryId, categories);
            // A new header starts with itemCount 0, and every plan group has at least one member,
            // so step 5 always fills in its count and sum.
            head.expanded = expandedCategoryIds.contains(group.categoryId);
            block.append(head);
            if (head.expanded) {
                for (qsizetype m : group.members)
                    block.append(cardRow(group.categoryId, head.category, visible[m]));
            }
            insertRows(row, block);
            row += block.size();
            continue;
        }
        const qsizetype end = groupEnd(header);
        // The whole block, header and cards, moves up to `row`. The header is found at or after
        // `row`, so blocks only ever move upward here.
        if (header != row)
            moveRows(header, end - 1, row);
        row += end - header;
    }

    // 4. The plan's card takes its place in its group.
    if (cardShown) {
        // Example: with the group header at row 4 and the item third among its members (member 2),
        // the card belongs at row 7. Likewise, place − 1 − member is the header row.
        const qsizetype place = rowOfGroup(target->categoryId) + 1 + member;
        const Row fresh = cardRow(target->categoryId, m_rows[place - 1 - member].category,
                                  visible[target->members[size_t(member)]]);
        const int current = rowOfItem(itemId);
        if (current < 0) {
            insertRows(place, {fresh});
        } else {
            if (current != place)
                moveRows(current, current, place);
            const bool same = fresh.sameContent(m_rows[place]);
            const bool last = m_rows[place].lastInGroup;
            // The old lastInGroup is kept for now because step 5 recomputes it for every row and
            // repaints where it changed.
            m_rows[place] = fresh;
            m_rows[place].lastInGroup = last;
            if (!same)
                repaint(place);
        }
    }

    // 5. Headers follow their group's count and sum; the last row of each group closes its
    // frame. Only the plan's group can have the same count and another sum: a group it
    // joined or left has another count.
    qsizetype groupIndex = 0;
    for (qsizetype r = 0; r < m_rows.size(); ++r) {
        Row& current = m_rows[r];
        bool changed = false;
        if (current.kind == Kind::groupHeader) {
            // Steps 2 and 3 leave exactly one header per plan group, in plan order, so counting
            // headers indexes the plan.
            const GroupPlan& group = groups[size_t(groupIndex++)];
            const int count = int(group.members.size());
            if (&group == target || count != current.itemCount) {
                CurrencyAmounts sums;
                for (qsizetype m : group.members)
                    sums.add(visible[m].currency.toUpper(), visible[m].totalAmount.value_or(0));
                const QString sumText = sumTextOf(sums);
                changed = count != current.itemCount || sumText != current.sumText;
                current.itemCount = count;
                current.sumText = sumText;
            }
        }
        // A row closes its group when it is the last row or when a header follows it.
        const bool last = r + 1 == m_rows.size() || m_rows[r + 1].kind == Kind::groupHeader;
        changed = changed || last != current.lastInGroup;
        current.lastInGroup = last;
        if (changed)
            repaint(r);
    }
}

qsizetype PaymentListModel::groupEnd(qsizetype header) const {
    qsizetype end = header + 1;
    while (end < m_rows.size() && m_rows[end].kind == Kind::card)
        ++end;
    return end;
}

void PaymentListModel::removeRows(qsizetype first, qsizetype last) {
    beginRemoveRows({}, int(first), int(last));
    m_rows.remove(first, last - first + 1);
    endRemoveRows();
}

void PaymentListModel::insertRows(qsizetype at, const QList<Row>& rows) {
    beginInsertRows({}, int(at), int(at + rows.size() - 1));
    for (qsizetype i = 0; i < rows.size(); ++i)
        m_rows.insert(at + i, rows[i]);
    endInsertRows();
}

void PaymentListModel::moveRows(qsizetype first, qsizetype last, qsizetype before) {
    // `before` counts rows as they stand after the move, as the callers think of it.
    const qsizetype count = last - first + 1;
    // Qt's destination counts rows before the move. Example: rows 2–3 moved to start at 5
    // afterwards go before old row 7, so destination = 5 + 2. The rotate then moves rows 4–6 up
    // and puts rows 2–3 at 5–6.
    const qsizetype destination = before > first ? before + count : before;
    beginMoveRows({}, int(first), int(last), {}, int(destination));
    if (before < first)
        std::rotate(m_rows.begin() + before, m_rows.begin() + first, m_rows.begin() + last + 1);
    else
        std::rotate(m_rows.begin() + first, m_rows.begin() + last + 1,
                    m_rows.begin() + before + count);
    endMoveRows();
}

void PaymentListModel::repaint(qsizetype row) {
    const QModelIndex changed = index(int(row));
    Q_EMIT dataChanged(changed, changed);
}

int PaymentListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: no item has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PaymentListModel::data(const QModelIndex& index, int role) const {
    // Rows beyond m_rows return an empty variant rather than reading out of range.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& r = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return r.kind == Kind::groupHeader ? r.category.name : r.item.title;
    case Qt::AccessibleTextRole: {
        if (r.kind == Kind::groupHeader)
            return QStringLiteral("%1, %2 kalem, %3")
                .arg(r.category.name)
                .arg(r.itemCount)
                .arg(r.sumText);
        // The spoken card text is built without selection or view-mode state, only from the row's
        // item, category and instalment.
        PaymentCard::Input input;
        input.item = r.item;
        input.category = r.category;
        input.installment = r.installment;
        return PaymentCard(std::move(input)).accessibleText();
    }
    case KindRole:
        return int(r.kind);
    case ItemIdRole:
        return r.item.id;
    case CategoryIdRole:
        return r.categoryId;
    default:
        return {};
    }
}

// Linear scan over card rows only, so a header whose category id equals itemId never matches;
// returns −1 when absent.
int PaymentListModel::rowOfItem(const QString& itemId) const {
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].kind == Kind::card && m_rows[i].item.id == itemId)
            return int(i);
    }
    return -1;
}

// Returns −1 when the category has no header. updateItem's step 4 calls it only after step 3 has
// placed the group.
int PaymentListModel::rowOfGroup(const QString& categoryId) const {
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].kind == Kind::groupHeader && m_rows[i].categoryId == categoryId)
            return int(i);
    }
    return -1;
}
