/*
 * In-memory test doubles for the credential store, the connectivity monitor and the sync document
 * store. Each one exposes public fields. A test sets these fields beforehand to choose the
 * answers, and reads them afterwards to see what the code under test asked for.
 */
#pragma once

#include "platform/connectivity_monitor.h"
#include "platform/credential_store.h"
#include "services/sync_document_store.h"

#include <QMap>

#include <vector>

// Secrets kept in memory; `available = false` acts like a desktop without a secret service.
class MemoryCredentialStore final : public CredentialStore {
public:
    bool available = true;
    QMap<QString, QString> secrets;

    QCoro::Task<std::optional<QString>> readSecret(const QString& entry) override {
        if (!available || !secrets.contains(entry))
            co_return std::nullopt;
        co_return secrets.value(entry);
    }
    QCoro::Task<bool> writeSecret(const QString& entry, const QString& secret) override {
        if (!available)
            co_return false;
        secrets.insert(entry, secret);
        co_return true;
    }
    // Removes the entry even when `available` is false, unlike reads and writes; removing an
    // absent entry does nothing.
    QCoro::Task<> deleteSecret(const QString& entry) override {
        secrets.remove(entry);
        co_return;
    }
};

// Connectivity reports sent by the test.
class FakeConnectivityMonitor final : public ConnectivityMonitor {
public:
    void report(const QList<ConnectionKind>& kinds) { Q_EMIT connectivityChanged(kinds); }
};

// A data set reduced to one document: what was merged is recorded, what is exported is set.
class FakeDocumentStore final : public SyncDocumentStore {
public:
    // Starts as an empty version-1 document. Tests replace it to control what exportDocumentJson
    // returns, and `exports` counts the calls.
    RowMap exported = RowMap{{"version", 1},
                             {"categories", RowMap::array()},
                             {"paymentItems", RowMap::array()},
                             {"deletedPaymentItemIds", RowMap::object()}};
    bool mergeAnswer = true;
    std::vector<RowMap> merged;
    QMap<QString, QString> deleted;
    int exports = 0;

    QByteArray exportDocumentJson() override {
        ++exports;
        return QByteArray::fromStdString(exported.dump());
    }
    // Every document passed in is kept in `merged`, whatever `mergeAnswer` says, so a test can
    // inspect what arrived even when the merge is reported as failed.
    bool smartMergeFromRemote(const RowMap& document) override {
        merged.push_back(document);
        return mergeAnswer;
    }
    QMap<QString, QString> getDeletedPaymentIds() override { return deleted; }
    void saveDeletedPaymentIds(const QMap<QString, QString>& map) override { deleted = map; }
};
