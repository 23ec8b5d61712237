#pragma once

#include "data/models/row_map.h"

#include <QByteArray>
#include <QMap>
#include <QString>

// What the cloud sync needs of the local data set: the backup document to upload, the merge
// of a fetched one, and the deleted-item map. The backup service implements it; sync tests
// may use a double.
class SyncDocumentStore {
public:
    virtual ~SyncDocumentStore() = default;
    // The whole data set as the compact JSON text of a backup document with
    // "deletedPaymentItemIds", built once, ready to upload; throws on a store failure.
    virtual QByteArray exportDocumentJson() = 0;
    // Folds a remote document into the local store; false when refused or failed.
    virtual bool smartMergeFromRemote(const RowMap& document) = 0;
    virtual QMap<QString, QString> getDeletedPaymentIds() = 0;
    virtual void saveDeletedPaymentIds(const QMap<QString, QString>& map) = 0;
};
