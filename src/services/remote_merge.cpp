#include "services/remote_merge.h"

#include "core/utils/clock.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "data/database/sqlite_helper.h"
#include "data/repositories/record_budget.h"
#include "data/repositories/schedule_generation.h"
#include "services/document_limits.h"

#include <QHash>
#include <QSet>

#include <map>

namespace remote_merge {

namespace {

// A deletion time that cannot be read loses to every real one.
DateTime tombstoneTime(const QString& text) {
    return DateTime::parse(text).value_or(DateTime());
}

// The array under `key`; an absent or null value counts as empty, anything else fails.
const RowMap& listOf(const RowMap& document, const char* key) {
    static const RowMap empty = RowMap::array();
    const RowMap* value = row::find(document, key);
    if (!value)
        return empty;
    if (!value->is_array())
        throw FormatError(QStringLiteral("'%1' bir liste değil").arg(QString::fromLatin1(key)));
    return *value;
}

Tombstones remoteTombstones(const RowMap& document) {
    Tombstones result;
    const RowMap* value = row::find(document, "deletedPaymentItemIds");
    if (!value || !value->is_object())
        return result;
    for (auto it = value->begin(); it != value->end(); ++it) {
        const QString id = row::toQString(it.key());
        result.insert(id, it->is_string() ? row::toQString(it->get_ref<const std::string&>())
                                          : row::anyText(*value, it.key().c_str()));
    }
    return result;
}

// By instalment number: the local ones, each replaced by or joined with a strictly newer
// remote one. `tookRemote` tells whether any remote instalment made it in.
QList<Installment> mergeInstallments(const QList<Installment>& local,
                                     const QList<Installment>& remote, bool& tookRemote) {
    std::map<int, Installment> byNumber;
    for (const Installment& installment : local)
        byNumber.insert_or_assign(installment.installmentNumber, installment);
    tookRemote = false;
    for (const Installment& theirs : remote) {
        const auto it = byNumber.find(theirs.installmentNumber);
        if (it == byNumber.end()) {
            byNumber.emplace(theirs.installmentNumber, theirs);
            tookRemote = true;
        } else if (it->second.updatedAt < theirs.updatedAt) {
            it->second = theirs;
            tookRemote = true;
        }
    }
    QList<Installment> merged;
    merged.reserve(qsizetype(byNumber.size()));
    for (auto& [number, installment] : byNumber)
        merged.append(std::move(installment));
    return merged;
}

// Whether the stored list is already the merged one, in the same order, so that writing
// it again would store exactly what is there.
bool sameSequence(const QList<Installment>& stored, const QList<Installment>& merged) {
    if (stored.size() != merged.size())
        return false;
    for (qsizetype i = 0; i < stored.size(); ++i)
        if (stored[i].id != merged[i].id ||
            stored[i].installmentNumber != merged[i].installmentNumber)
            return false;
    return true;
}

void mergeCategories(SqliteHelper& store, const RowMap& document) {
    QHash<QString, Category> local;
    for (Category& category : store.getCategories())
        local.insert(category.id, std::move(category));
    const RowMap& list = listOf(document, "categories");
    if (list.size() > std::size_t(document_limits::kMaxCategories))
        throw FormatError(QStringLiteral("Uzak belgede %1 kategoriden fazlası var")
                              .arg(document_limits::kMaxCategories));
    for (const RowMap& element : list) {
        if (!element.is_object())
            continue;
        const Category remote = Category::fromMap(element);
        const auto it = local.constFind(remote.id);
        if (it == local.cend())
            store.insertCategory(remote, true);
        else if (it->updatedAt < remote.updatedAt)
            store.updateCategory(remote, true);
    }
}

QList<PaymentItem> readRemoteItems(const RowMap& document) {
    const RowMap& list = listOf(document, "paymentItems");
    if (list.size() > std::size_t(document_limits::kMaxItems))
        throw FormatError(QStringLiteral("Uzak belgede %1 ödeme planından fazlası var")
                              .arg(document_limits::kMaxItems));
    QList<PaymentItem> items;
    for (const RowMap& element : list) {
        if (!element.is_object())
            continue;
        try {
            PaymentItem item = PaymentItem::fromMap(element);
            // A plan past the limits is left out like one that cannot be read.
            document_limits::checkItem(item);
            items.append(std::move(item));
        } catch (const std::exception& error) {
            logDiagnostic(QStringLiteral("PaymentItem parse error"), errorText(error));
        }
    }
    return items;
}

// The local items that the remote items or the tombstones name, in the store's order. When
// they are most of the store, one read of everything is cheaper than one read per item.
QList<PaymentItem> localItemsConcerned(SqliteHelper& store, const QList<PaymentItem>& remoteItems,
                                       const Tombstones& tombstones) {
    QSet<QString> named;
    named.reserve(remoteItems.size() + tombstones.size());
    for (const PaymentItem& item : remoteItems)
        named.insert(item.id);
    for (auto it = tombstones.cbegin(); it != tombstones.cend(); ++it)
        named.insert(it.key());
    const QStringList ids = store.paymentItemIds();
    QStringList concerned;
    for (const QString& id : ids) {
        if (named.contains(id))
            concerned.append(id);
    }
    QList<PaymentItem> items;
    if (concerned.size() * 2 > ids.size()) {
        items = store.getAllPaymentItems(true);
        items.removeIf([&](const PaymentItem& item) { return !named.contains(item.id); });
        return items;
    }
    for (const QString& id : std::as_const(concerned)) {
        if (std::optional<PaymentItem> item = store.getPaymentItem(id))
            items.append(std::move(*item));
    }
    return items;
}

} // namespace

bool hasForeignAppMarker(const RowMap& document) {
    if (!document.is_object())
        return false;
    const RowMap* app = row::find(document, "app");
    return app && !(app->is_string() && app->get_ref<const std::string&>() == "Kavrel");
}

namespace {

// The merged data set stays within what the program may hold and renew: the local records
// and those of the remote plans it does not have yet (an upper bound either way).
void checkBudget(SqliteHelper& store, const QList<PaymentItem>& remoteItems) {
    const QStringList ids = store.paymentItemIds();
    const QSet<QString> local(ids.cbegin(), ids.cend());
    record_budget::Need need;
    need.stored = store.recordCount();
    const DateTime now = Clock::now();
    for (const PaymentItem& item : remoteItems) {
        if (!local.contains(item.id))
            need.stored += record_budget::recordsOf(item);
        if (needsRenewal(item, now))
            need.renewal += record_budget::renewalRecordsOf(item);
    }
    record_budget::check(need);
}

} // namespace

Tombstones apply(SqliteHelper& store, const RowMap& document, const Tombstones& localTombstones) {
    if (!document.is_object())
        throw FormatError(QStringLiteral("Uzak belge bir nesne değil"));

    // The tombstones of both sides; the later deletion time wins.
    Tombstones tombstones = localTombstones;
    const Tombstones remote = remoteTombstones(document);
    for (auto it = remote.cbegin(); it != remote.cend(); ++it) {
        const auto existing = tombstones.find(it.key());
        if (existing == tombstones.end())
            tombstones.insert(it.key(), it.value());
        else if (tombstoneTime(*existing) < tombstoneTime(it.value()))
            *existing = it.value();
    }

    mergeCategories(store, document);

    const QList<PaymentItem> remoteItems = readRemoteItems(document);
    checkBudget(store, remoteItems);

    QHash<QString, PaymentItem> localItems;
    for (PaymentItem& item : localItemsConcerned(store, remoteItems, tombstones)) {
        const auto tombstone = tombstones.constFind(item.id);
        if (tombstone != tombstones.cend()) {
            if (item.updatedAt < tombstoneTime(*tombstone)) {
                store.deletePaymentItem(item.id, true);
                continue;
            }
            // Changed after it was deleted elsewhere: the item stays, the deletion is void.
            tombstones.remove(item.id);
        }
        localItems.insert(item.id, std::move(item));
    }

    for (const PaymentItem& theirs : remoteItems) {
        const auto tombstone = tombstones.constFind(theirs.id);
        if (tombstone != tombstones.cend()) {
            if (theirs.updatedAt < tombstoneTime(*tombstone))
                continue;
            tombstones.remove(theirs.id);
        }
        const auto ours = localItems.constFind(theirs.id);
        if (ours == localItems.cend()) {
            store.insertPaymentItem(theirs, true);
            continue;
        }
        const bool remoteWins = ours->updatedAt < theirs.updatedAt;
        bool tookRemote = false;
        QList<Installment> installments =
            mergeInstallments(ours->installments, theirs.installments, tookRemote);
        // The sync merges an unchanged document every few seconds; rewriting every item
        // with its own values would only cost time.
        if (!remoteWins && !tookRemote && sameSequence(ours->installments, installments))
            continue;
        PaymentItem merged = remoteWins ? theirs : *ours;
        merged.installments = std::move(installments);
        store.updatePaymentItem(merged, true);
    }
    return tombstones;
}

} // namespace remote_merge
