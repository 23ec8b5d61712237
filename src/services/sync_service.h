#pragma once

#include "data/repositories/repository_hooks.h"
#include "services/cloud_http.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class ConnectivityMonitor;
class SettingsStore;
class SqliteHelper;
class SyncDocumentStore;
class TessarCloudAuthService;

enum class SyncStatus { idle, syncing, offline, success, error };
QString syncStatusName(SyncStatus status);

// The pending result of the running syncData; later callers wait for its signal.
class SyncCompleter final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void finished(bool result);
};

// Keeps the local data set and the user's record in the "odeme_verileri" collection in step:
// fetch, merge, upload. Syncs start after local changes, on a timer, when the network comes
// back and on demand; one `syncData` runs at a time and later callers share its result.
class SyncService final : public QObject, public SyncHooks {
    Q_OBJECT
public:
    static constexpr const char* kDeviceName = "Windows PC";

    SyncService(SyncDocumentStore& documents, SqliteHelper& database, TessarCloudAuthService& auth,
                SettingsStore& settings, ConnectivityMonitor& connectivity,
                QObject* parent = nullptr);
    ~SyncService() override;

    // Loads the stored state, restores the session, listens to connectivity, starts the timer.
    // Until then local changes are only recorded, never synced in the background.
    QCoro::Task<> initialize();
    // True when the local and remote data sets were brought in step.
    QCoro::Task<bool> syncData();
    // Uploads the local data set over the cloud copy without merging.
    QCoro::Task<bool> forcePushToCloud();
    // Clears the local store and the user's cloud record; leaves a wipe mark for the other
    // devices and records every wiped plan as deleted.
    QCoro::Task<bool> wipeAllDataLocallyAndOnCloud();
    void setAutoSyncEnabled(bool enabled);
    // Stops the timer and the connectivity subscription (end of service).
    void shutdown();

    // SyncHooks
    void notifyLocalMutation() override;
    void setSuccessListener(std::function<void()> listener) override;
    void setOnDataChanged(std::function<void()> callback) override;
    void startSync() override;

    SyncStatus status() const { return m_status; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    std::optional<QString> lastSyncTime() const { return m_lastSyncTime; }
    std::optional<QString> lastSyncDevice() const { return m_lastSyncDevice; }
    bool autoSyncEnabled() const { return m_autoSyncEnabled; }
    bool hasPendingChange() const { return m_pendingChange; }

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<bool> runSync();
    // `fields` limits the answer to those fields of each record ("" for all of them).
    QCoro::Task<HttpAnswer> listRecords(const QString& perPage, bool sorted,
                                        const QString& fields = {});
    QCoro::Task<HttpAnswer> viewRecord(QString recordId);
    // By value: coroutine parameters are copied into the frame anyway, and callers move.
    // `document` is the compact JSON text of the backup document; the answer holds only the
    // record's id and "updated".
    QCoro::Task<HttpAnswer> createRecord(QByteArray document);
    QCoro::Task<HttpAnswer> updateRecord(QString recordId, QByteArray document);
    // The stamp of the record as the answer to an upload shows it, with the journal mark
    // taken before the document was built; remembered until either side changes.
    void rememberStamp(const HttpAnswer& uploaded, qint64 journalMark);
    void forgetStamp();
    void onConnectivity(bool hasNetwork);
    void onTimer();
    void setStatus(SyncStatus status, std::optional<QString> message = std::nullopt);
    void finishWithSuccess();
    void recordSyncTime(bool withDevice);
    HttpHeaders authHeaders() const;
    static QString listFailureMessage(const HttpAnswer& answer);

    SyncDocumentStore& m_documents;
    SqliteHelper& m_database;
    TessarCloudAuthService& m_auth;
    SettingsStore& m_settings;
    ConnectivityMonitor& m_connectivity;

    SyncStatus m_status = SyncStatus::idle;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_lastSyncTime;
    std::optional<QString> m_lastSyncDevice;
    bool m_autoSyncEnabled = true;
    bool m_pendingChange = false;
    // Between initialize and shutdown; a one-shot process only records its changes.
    bool m_running = false;
    QPointer<SyncCompleter> m_completer;
    std::function<void()> m_onDataChanged;
    std::function<void()> m_successListener;
    QNetworkAccessManager m_network;
    QTimer m_timer;
    QMetaObject::Connection m_connectivityConnection;
};
