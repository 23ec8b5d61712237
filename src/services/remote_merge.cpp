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
#include <set>

namespace remote_merge {

namespace {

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

// By instalment number. A number both versions have takes the newer instalment; a number
// only one version has follows the newer version of the plan (`remoteWins`): there it stays,
// elsewhere it goes, unless the instalment is paid: a payment is never dropped, and its number
// goes to `keptPaid`. `tookRemote` tells whether any remote instalment made it in.
QList<Installment> mergeInstallments(const QList<Installment>& local,
                                     const QList<Installment>& remote, bool remoteWins,
                                     QList<int>& keptPaid, bool& tookRemote) {
    std::set<int> remoteNumbers;
    for (const Installment& theirs : remote)
        remoteNumbers.insert(theirs.installmentNumber);
    std::map<int, Installment> byNumber;
    for (const Installment& installment : local) {
        if (remoteWins && !remoteNumbers.contains(installment.installmentNumber)) {
            if (!installment.isPaid)
                continue;
            keptPaid.append(installment.installmentNumber);
        }
        byNumber.insert_or_assign(installment.installmentNumber, installment);
    }
    tookRemote = false;
    for (const Installment& theirs : remote) {
        const auto it = byNumber.find(theirs.installmentNumber);
        if (it == byNumber.end()) {
            if (!remoteWins) {
                if (!theirs.isPaid)
                    continue;
                keptPaid.append(theirs.installmentNumber);
            }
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

// Answers the ids of the document's categories.
QSet<QString> mergeCategories(SqliteHelper& store, const RowMap& document) {
    QHash<QString, Category> local;
    for (Category& category : store.getCategories())
        local.emplace(category.id, std::move(category));
    const RowMap& list = listOf(document, "categories");
    if (list.size() > std::size_t(document_limits::kMaxCategories))
        throw FormatError(QStringLiteral("Uzak belgede %1 kategoriden fazlası var")
                              .arg(document_limits::kMaxCategories));
    QSet<QString> remoteIds;
    for (const RowMap& element : list) {
        if (!element.is_object())
            continue;
        const Category remote = Category::fromMap(element);
        remoteIds.insert(remote.id);
        const auto it = local.constFind(remote.id);
        if (it == local.cend())
            store.insertCategory(remote, true);
        else if (it->updatedAt < remote.updatedAt)
            store.updateCategory(remote, true);
    }
    return remoteIds;
}

// After a wipe elsewhere: the categories of one's own that nobody touched since, that the
// document does not hold and that no plan uses go the way of the plans.
void removeWipedCategories(SqliteHelper& store, const QSet<QString>& remoteIds,
                           const DateTime& wipedAt) {
    QSet<QString> used;
    for (const PaymentItem& item : store.getAllPaymentItems(true))
        used.insert(item.categoryId);
    for (const Category& category : store.getCategories()) {
        if (category.isDefault || category.updatedAt > wipedAt || remoteIds.contains(category.id) ||
            used.contains(category.id))
            continue;
        store.deleteCategory(category.id);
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

// Writing many records into indexed tables costs more than building the indexes once
// afterwards, as a restore does; a few plans go in with the indexes kept.
void insertAdded(SqliteHelper& store, const QList<const PaymentItem*>& added) {
    qsizetype records = 0;
    for (const PaymentItem* item : added)
        records += record_budget::recordsOf(*item);
    const auto insertAll = [&] {
        for (const PaymentItem* item : added)
            store.insertPaymentItem(*item, true);
    };
    if (records > 0 && records >= store.recordCount())
        store.runBulkLoad(insertAll);
    else
        insertAll();
}

} // namespace

std::optional<DateTime> wipeTime(const RowMap& document) {
    const RowMap* value = document.is_object() ? row::find(document, "wipedAt") : nullptr;
    if (!value || !value->is_string())
        return std::nullopt;
    return DateTime::parse(row::toQString(value->get_ref<const std::string&>()));
}

Outcome apply(SqliteHelper& store, const RowMap& document, const Tombstones& localTombstones) {
    if (!document.is_object())
        throw FormatError(QStringLiteral("Uzak belge bir nesne değil"));

    Outcome outcome;
    // The tombstones of both sides; the later deletion time wins.
    Tombstones& tombstones = outcome.tombstones;
    tombstones = localTombstones;
    const Tombstones remote = remoteTombstones(document);
    for (auto it = remote.cbegin(); it != remote.cend(); ++it) {
        const auto existing = tombstones.find(it.key());
        if (existing == tombstones.end())
            tombstones.insert(it.key(), it.value());
        else if (tombstones::timeOf(*existing) < tombstones::timeOf(it.value()))
            *existing = it.value();
    }

    const QSet<QString> remoteCategoryIds = mergeCategories(store, document);

    QList<PaymentItem> remoteItems = readRemoteItems(document);
    // A wipe wins over every plan, on either side, that was not changed after it.
    const std::optional<DateTime> wipedAt = wipeTime(document);
    if (wipedAt)
        remoteItems.removeIf([&](const PaymentItem& item) { return item.updatedAt <= *wipedAt; });
    checkBudget(store, remoteItems);

    QHash<QString, PaymentItem> localItems;
    QList<PaymentItem> concerned = wipedAt ? store.getAllPaymentItems(true)
                                           : localItemsConcerned(store, remoteItems, tombstones);
    for (PaymentItem& item : concerned) {
        if (wipedAt && item.updatedAt <= *wipedAt) {
            store.deletePaymentItem(item.id, true);
            // Recorded as a deletion, so that the devices this upload reaches drop it too.
            tombstones::record(tombstones, item.id, *wipedAt);
            ++outcome.wipedItems;
            continue;
        }
        const auto tombstone = tombstones.constFind(item.id);
        if (tombstone != tombstones.cend()) {
            if (item.updatedAt < tombstones::timeOf(*tombstone)) {
                store.deletePaymentItem(item.id, true);
                continue;
            }
            // Changed after it was deleted elsewhere: the item stays, the deletion is void.
            tombstones.remove(item.id);
        }
        localItems.emplace(item.id, std::move(item));
    }

    // Plans new to this store are written after the rest, in the document's order.
    QList<const PaymentItem*> added;
    for (const PaymentItem& theirs : remoteItems) {
        const auto tombstone = tombstones.constFind(theirs.id);
        if (tombstone != tombstones.cend()) {
            if (theirs.updatedAt < tombstones::timeOf(*tombstone))
                continue;
            tombstones.remove(theirs.id);
        }
        const auto ours = localItems.constFind(theirs.id);
        if (ours == localItems.cend()) {
            added.append(&theirs);
            continue;
        }
        const bool remoteWins = ours->updatedAt < theirs.updatedAt;
        bool tookRemote = false;
        QList<int> keptPaid;
        QList<Installment> installments = mergeInstallments(ours->installments, theirs.installments,
                                                            remoteWins, keptPaid, tookRemote);
        for (const int number : std::as_const(keptPaid))
            outcome.keptPayments.append({theirs.id, number});
        // The sync merges an unchanged document every few seconds; rewriting every item
        // with its own values would only cost time.
        if (!remoteWins && !tookRemote && sameSequence(ours->installments, installments))
            continue;
        PaymentItem merged = remoteWins ? theirs : *ours;
        merged.installments = std::move(installments);
        store.updatePaymentItem(merged, true);
    }
    insertAdded(store, added);

    if (wipedAt) {
        removeWipedCategories(store, remoteCategoryIds, *wipedAt);
        if (outcome.wipedItems > 0) {
            logDiagnostic(QStringLiteral("Smart merge applied a wipe"),
                          QStringLiteral("%1 plan (%2)")
                              .arg(outcome.wipedItems)
                              .arg(wipedAt->toUtc().toIso()));
        }
    }
    for (const KeptPayment& kept : std::as_const(outcome.keptPayments)) {
        logDiagnostic(QStringLiteral("Smart merge kept a paid instalment"),
                      QStringLiteral("%1 #%2").arg(kept.itemId).arg(kept.installmentNumber));
    }
    tombstones::dropExpired(tombstones, Clock::nowUtc());
    return outcome;
}

} // namespace remote_merge
