/*
 * Keeps the local data set in step with one cloud record per user. A sync lists the user's newest
 * record by id and update time. When there is none, it creates one from the local export; when the
 * stored stamp shows neither side changed, it skips all work; otherwise it fetches the record,
 * merges it into the local store and uploads the result. A fetched document carrying a newer wipe
 * mark is merged without an upload. Runs start from the connectivity signal, a periodic timer and
 * local changes, and callers that arrive during a run share that run through a completer.
 */
#include "services/sync_service.h"

#include "core/config/setting_keys.h"
#include "core/utils/clock.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "core/utils/settings_store.h"
#include "data/database/sqlite_helper.h"
#include "platform/connectivity_monitor.h"
#include "services/json_reader.h"
#include "services/sync_document_store.h"
#include "services/tessar_cloud_auth_service.h"
#include "services/tombstones.h"

#include <QCoroSignal>
#include <QUrl>

namespace {

const QString kRecordsPath = QStringLiteral("/api/collections/") +
                             QLatin1String(SyncConfig::kCollection) + QStringLiteral("/records");
const QString kSessionMessage = QStringLiteral(
    "Oturum süresi dolmuş. Lütfen Ayarlar sayfasından şifreniz ile tekrar giriş yapın.");

QString bodyText(const HttpAnswer& answer) {
    return QString::fromUtf8(answer.body);
}

// A server answer: bounded like a document, except that a record's "data" may be the JSON
// text of a whole document in one string.
RowMap parseObject(const QByteArray& body) {
    // Keeps the reader's default limits but lets one string be as long as the whole answer, so a
    // record whose data is one JSON string is not refused for its length. A parse error or an
    // answer that is not an object becomes a CloudError.
    json_reader::Limits limits;
    limits.maxStringBytes = limits.maxBytes;
    RowMap parsed;
    try {
        parsed = json_reader::parse(body, limits);
    } catch (const FormatError& error) {
        throw CloudError{QStringLiteral("Sunucu yanıtı okunamadı: ") + error.message()};
    }
    if (!parsed.is_object())
        throw CloudError{QStringLiteral("Sunucu yanıtı okunamadı.")};
    return parsed;
}

// The "data" of a fetched record: an object, or the JSON text of one; anything else is
// empty. A text past the document limits fails the sync instead of being taken as empty.
RowMap documentOf(RowMap& record) {
    const auto it = record.find("data");
    // A record with no data yields an empty object.
    if (it == record.end())
        return RowMap::object();
    if (it->is_object()) {
        // Read under the answer's wider string limit: held to a document's, as a restore
        // would hold it, so nothing synced makes a backup that cannot be restored.
        try {
            json_reader::checkStrings(*it);
        } catch (const FormatError& error) {
            throw CloudError{QStringLiteral("Buluttaki belge okunamadı: ") + error.message()};
        }
        // Moves the document out of the record; callers drop the record right after.
        return std::move(*it);
    }
    if (it->is_string()) {
        const std::string& text = it->get_ref<const std::string&>();
        try {
            // fromRawData wraps the text without copying it, so the text must stay alive while it
            // is parsed; it belongs to the record, which outlives this call.
            RowMap decoded =
                json_reader::parse(QByteArray::fromRawData(text.data(), qsizetype(text.size())));
            if (decoded.is_object())
                return decoded;
        } catch (const FormatError& error) {
            // Only a failure whose message starts with the document-limit prefix is raised. Any
            // other parse failure, such as a string that is not JSON, falls through to the empty
            // object.
            if (error.message().startsWith(QStringLiteral("Belge sınırı")))
                throw CloudError{QStringLiteral("Buluttaki belge okunamadı: ") + error.message()};
        }
    }
    return RowMap::object();
}

// The record's id and "updated", as text; empty when absent.
std::pair<QString, QString> idAndUpdated(const RowMap& record) {
    if (!record.is_object())
        return {};
    return {row::anyText(record, "id"), row::anyText(record, "updated")};
}

// Joins the three values with spaces: id "r1", update time "U" and mark 42 give "r1 U 42". A
// stored stamp matches only while none of the three has moved.
QString stampOf(const QString& id, const QString& updated, qint64 journalMark) {
    return id + u' ' + updated + u' ' + QString::number(journalMark);
}

// Uploads answer with the record's id and stamp alone, not the whole document again.
QueryItems answerOnlyIdAndUpdated() {
    return {{QStringLiteral("fields"), QStringLiteral("id,updated")}};
}

// Dumps the text as a JSON string value, quotes and escapes included, so it can be spliced into
// bodies built by hand.
QByteArray jsonText(const QString& text) {
    return QByteArray::fromStdString(RowMap(row::toStd(text)).dump());
}

} // namespace

QString syncStatusName(SyncStatus status) {
    switch (status) {
    case SyncStatus::idle:
        return QStringLiteral("idle");
    case SyncStatus::syncing:
        return QStringLiteral("syncing");
    case SyncStatus::offline:
        return QStringLiteral("offline");
    case SyncStatus::success:
        return QStringLiteral("success");
    case SyncStatus::error:
        // The error case shares the final return, which also catches any value outside the enum.
        break;
    }
    return QStringLiteral("error");
}

SyncService::SyncService(SyncDocumentStore& documents, SqliteHelper& database,
                         TessarCloudAuthService& auth, SettingsStore& settings,
                         ConnectivityMonitor& connectivity, QObject* parent)
    : QObject(parent)
    , m_documents(documents)
    , m_database(database)
    , m_auth(auth)
    , m_settings(settings)
    , m_connectivity(connectivity) {
    // The timer is only connected here; it runs once initialize starts it.
    connect(&m_timer, &QTimer::timeout, this, &SyncService::onTimer);
}

SyncService::~SyncService() {
    shutdown();
}

// Loads the saved sync state and waits for the auth service. It then replaces any earlier
// connectivity connection, so a second call does not double the handler, and restarts the timer
// with the configured interval.
QCoro::Task<> SyncService::initialize() {
    m_lastSyncTime = m_settings.find(SettingKeys::lastSyncTime);
    m_lastSyncDevice = m_settings.find(SettingKeys::lastSyncDevice);
    m_autoSyncEnabled = m_settings.value(SettingKeys::autoSyncEnabled);
    co_await m_auth.initialize();

    disconnect(m_connectivityConnection);
    m_connectivityConnection = connect(&m_connectivity, &ConnectivityMonitor::connectivityChanged,
                                       this, [this](const QList<ConnectionKind>& kinds) {
                                           onConnectivity(ConnectivityMonitor::hasNetwork(kinds));
                                       });
    m_timer.stop();
    m_timer.start(m_auth.config().periodicInterval);
    m_running = true;
}

// Also run by the destructor. A sync already under way is not cancelled.
void SyncService::shutdown() {
    m_running = false;
    disconnect(m_connectivityConnection);
    m_timer.stop();
}

// A returning network starts a sync without the login check the timer makes; the sync itself
// reports idle when there is no session. Losing the network shows offline only while auto sync is
// on.
void SyncService::onConnectivity(bool hasNetwork) {
    if (!m_autoSyncEnabled)
        return;
    if (hasNetwork) {
        startSync();
        return;
    }
    m_status = SyncStatus::offline;
    Q_EMIT changed();
}

void SyncService::onTimer() {
    if (m_autoSyncEnabled && m_status != SyncStatus::syncing && m_auth.isLoggedIn())
        startSync();
}

// The mutation time is stored even when no sync starts now, so the next sync sees a local change
// and does not take the unchanged shortcut. m_pendingChange asks for a follow-up once a running
// sync ends.
void SyncService::notifyLocalMutation() {
    m_settings.set(SettingKeys::lastLocalMutationTime, Clock::nowUtc().toIso());
    m_pendingChange = true;
    if (m_running && m_autoSyncEnabled && m_auth.isLoggedIn() && m_status != SyncStatus::syncing)
        startSync();
}

void SyncService::setSuccessListener(std::function<void()> listener) {
    m_successListener = std::move(listener);
}

void SyncService::setOnDataChanged(std::function<void()> callback) {
    m_onDataChanged = std::move(callback);
}

void SyncService::startSync() {
    // Not awaited: the task ends on its own and reports through the status.
    QCoro::Task<bool> task = syncData();
    Q_UNUSED(task);
}

void SyncService::setAutoSyncEnabled(bool enabled) {
    m_autoSyncEnabled = enabled;
    m_settings.set(SettingKeys::autoSyncEnabled, enabled);
    Q_EMIT changed();
}

// Every call replaces the message, so a call without one clears an earlier error. The success
// listener runs after changed().
void SyncService::setStatus(SyncStatus status, std::optional<QString> message) {
    m_status = status;
    m_errorMessage = std::move(message);
    Q_EMIT changed();
    if (status == SyncStatus::success && m_successListener)
        m_successListener();
}

// The wipe passes false, which leaves the last sync device as it was.
void SyncService::recordSyncTime(bool withDevice) {
    m_lastSyncTime = Clock::now().toIso();
    m_settings.set(SettingKeys::lastSyncTime, *m_lastSyncTime);
    if (withDevice) {
        m_lastSyncDevice = QString::fromLatin1(kDeviceName);
        m_settings.set(SettingKeys::lastSyncDevice, *m_lastSyncDevice);
    }
}

void SyncService::finishWithSuccess() {
    // Clearing the mutation time marks the local data as uploaded.
    m_settings.unset(SettingKeys::lastLocalMutationTime);
    recordSyncTime(true);
    setStatus(SyncStatus::success);
}

HttpHeaders SyncService::authHeaders() const {
    HttpHeaders headers{{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}};
    if (!m_auth.token().isEmpty())
        headers.append({QByteArrayLiteral("Authorization"), "Bearer " + m_auth.token().toUtf8()});
    return headers;
}

// 401 and 403 mean the session; 404 means the collection is missing. Otherwise the code goes with
// the server's own message, e.g. 500 with message "x" ends in "(Kod: 500: x)".
QString SyncService::listFailureMessage(const HttpAnswer& answer) {
    if (answer.status == 401 || answer.status == 403)
        return QStringLiteral("Oturum süresi dolmuş veya yetkisiz. Lütfen tekrar giriş yapın.");
    if (answer.status == 404) {
        return QStringLiteral(
            "PocketBase sunucusunda 'odeme_verileri' koleksiyonu bulunamadı. Lütfen PocketBase "
            "panelinden 'odeme_verileri' koleksiyonunu oluşturun.");
    }
    const std::optional<QString> message = errorMessageOf(answer.body);
    return QStringLiteral("Bulut sunucu hatası (Kod: ") + QString::number(answer.status) +
           (message ? QStringLiteral(": ") + *message : QString()) + u')';
}

QCoro::Task<HttpAnswer> SyncService::listRecords(const QString& perPage, bool sorted,
                                                 const QString& fields) {
    // The user id is passed through quoteFilterValue before it goes into the filter. Sorting by
    // -updated puts the most recently updated record first.
    QueryItems query{
        {QStringLiteral("filter"), QStringLiteral("user_id=") + quoteFilterValue(m_auth.userId())}};
    if (sorted)
        query.append({QStringLiteral("sort"), QStringLiteral("-updated")});
    query.append({QStringLiteral("perPage"), perPage});
    if (!fields.isEmpty())
        query.append({QStringLiteral("fields"), fields});
    co_return co_await sendCloudRequest(m_network, QByteArrayLiteral("GET"),
                                        m_auth.config().serverUrl, kRecordsPath, query,
                                        authHeaders(), std::nullopt, m_auth.config().listTimeout,
                                        m_auth.config().maxRecordAnswerBytes);
}

QCoro::Task<HttpAnswer> SyncService::viewRecord(QString recordId) {
    // Percent-encoding keeps the id a single path segment.
    const QString path =
        kRecordsPath + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(recordId));
    co_return co_await sendCloudRequest(
        m_network, QByteArrayLiteral("GET"), m_auth.config().serverUrl, path, {}, authHeaders(),
        std::nullopt, m_auth.config().listTimeout, m_auth.config().maxRecordAnswerBytes);
}

// The bodies are put together from the document's text, in the key order and bytes that
// dumping {"user_id", "data", "last_modified", "device_name"} would give.
QCoro::Task<HttpAnswer> SyncService::createRecord(QByteArray document) {
    // The document is spliced in raw, so it must already be the text of a JSON object. The
    // parameter is cleared so that only the assembled body stays held while the send is awaited.
    const QByteArray body = "{\"user_id\":" + jsonText(m_auth.userId()) + ",\"data\":" + document +
                            ",\"last_modified\":" + jsonText(Clock::nowUtc().toIso()) +
                            ",\"device_name\":\"" + kDeviceName + "\"}";
    document.clear();
    const QueryItems query = answerOnlyIdAndUpdated();
    co_return co_await sendCloudRequest(
        m_network, QByteArrayLiteral("POST"), m_auth.config().serverUrl, kRecordsPath, query,
        authHeaders(), body, m_auth.config().writeTimeout, m_auth.config().maxRecordAnswerBytes);
}

QCoro::Task<HttpAnswer> SyncService::updateRecord(QString recordId, QByteArray document) {
    // Sends no user_id, so this body never changes the record's owner.
    const QByteArray body = "{\"data\":" + document +
                            ",\"last_modified\":" + jsonText(Clock::nowUtc().toIso()) +
                            ",\"device_name\":\"" + kDeviceName + "\"}";
    document.clear();
    const QString path =
        kRecordsPath + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(recordId));
    const QueryItems query = answerOnlyIdAndUpdated();
    co_return co_await sendCloudRequest(
        m_network, QByteArrayLiteral("PATCH"), m_auth.config().serverUrl, path, query,
        authHeaders(), body, m_auth.config().writeTimeout, m_auth.config().maxRecordAnswerBytes);
}

// An answer that does not give both id and updated forgets the stamp, so the next sync fetches the
// record instead of matching a stale stamp.
void SyncService::rememberStamp(const HttpAnswer& uploaded, qint64 journalMark) {
    RowMap answer;
    try {
        answer = json_reader::parse(uploaded.body);
    } catch (const FormatError&) {
        forgetStamp();
        return;
    }
    const auto [id, updated] = idAndUpdated(answer);
    if (id.isEmpty() || updated.isEmpty()) {
        forgetStamp();
        return;
    }
    m_settings.set(SettingKeys::lastSyncRemoteStamp, stampOf(id, updated, journalMark));
}

void SyncService::forgetStamp() {
    m_settings.unset(SettingKeys::lastSyncRemoteStamp);
}

QCoro::Task<bool> SyncService::syncData() {
    // A caller that arrives during a run waits for that run's finished signal and returns its
    // result instead of starting a second sync.
    if (m_completer) {
        const bool shared = co_await qCoro(m_completer.data(), &SyncCompleter::finished);
        co_return shared;
    }
    auto* completer = new SyncCompleter(this);
    m_completer = completer;
    const auto complete = [this, completer](bool result) {
        // Dropped before the waiters resume, so a waiter that syncs again starts a new run.
        m_completer = nullptr;
        Q_EMIT completer->finished(result);
        completer->deleteLater();
    };

    // Without a usable session the status becomes idle with the session text, not error.
    const bool usable = co_await m_auth.ensureValidSession();
    if (!usable || !m_auth.isLoggedIn()) {
        setStatus(SyncStatus::idle, kSessionMessage);
        complete(false);
        co_return false;
    }

    setStatus(SyncStatus::syncing);
    bool result = false;
    std::optional<QString> failure;
    // runSync may set an error status itself and return false without throwing. Thrown errors are
    // turned into the status text here.
    try {
        result = co_await runSync();
    } catch (const CloudError& error) {
        failure = error.message;
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (failure) {
        logDiagnostic(QStringLiteral("Sync hatası"), *failure);
        setStatus(SyncStatus::error, *failure);
        result = false;
    }
    complete(result);

    // Any change noted since the flag was last cleared, including the one that started this run,
    // queues one follow-up sync after the configured delay.
    if (m_pendingChange && m_autoSyncEnabled && m_auth.isLoggedIn()) {
        m_pendingChange = false;
        QTimer::singleShot(m_auth.config().followUpDelay, this, &SyncService::startSync);
    }
    co_return result;
}

QCoro::Task<bool> SyncService::runSync() {
    // Taken first: a change made while this sync runs lands after the mark and is seen by
    // the next check.
    const qint64 journalMark = m_database.journalMark();
    // perPage 1 with the -updated sort fetches only the newest record's id and update time.
    const HttpAnswer list =
        co_await listRecords(QStringLiteral("1"), true, QStringLiteral("id,updated"));
    if (list.status != 200) {
        setStatus(SyncStatus::error, listFailureMessage(list));
        co_return false;
    }
    const RowMap answer = parseObject(list.body);
    const auto items = answer.find("items");
    // No record yet: the first one is created from the local export.
    if (items == answer.end() || !items->is_array() || items->empty()) {
        const HttpAnswer created = co_await createRecord(m_documents.exportDocumentJson());
        if (created.status != 200 && created.status != 201)
            throw CloudError{QStringLiteral("İlk bulut kaydı oluşturulamadı: ") +
                             bodyText(created)};
        rememberStamp(created, journalMark);
        finishWithSuccess();
        co_return true;
    }

    // Not a structured binding: GCC 12 loses those across a co_await.
    const std::pair<QString, QString> found = idAndUpdated(items->front());
    const QString recordId = found.first;
    const QString updated = found.second;
    if (recordId.isEmpty())
        throw CloudError{QStringLiteral("Sunucudaki kaydın kimliği okunamadı.")};

    // Neither side changed since the last sync: nothing to fetch, merge or upload.
    const bool localChanged = m_settings.has(SettingKeys::lastLocalMutationTime);
    // The stored stamp must equal this record's id and update time and the current journal mark. A
    // local write moves the mark: with "r1 U 42" stored and the mark now at 43, there is no match.
    if (!localChanged && !updated.isEmpty() &&
        m_settings.find(SettingKeys::lastSyncRemoteStamp) ==
            stampOf(recordId, updated, journalMark)) {
        // Success without the success listener: its reload would find what is loaded.
        m_status = SyncStatus::success;
        m_errorMessage.reset();
        Q_EMIT changed();
        co_return true;
    }

    const HttpAnswer fetched = co_await viewRecord(recordId);
    if (fetched.status != 200) {
        setStatus(SyncStatus::error, listFailureMessage(fetched));
        co_return false;
    }
    RowMap record = parseObject(fetched.body);
    const RowMap document = documentOf(record);
    // Only the document stays in memory through the merge and upload.
    record = RowMap();

    // A wipe elsewhere that is newer than every local change: the merge removes what it
    // covers (every plan not changed since) and nothing is uploaded, so the mark stays for
    // the other devices. Otherwise the merge applies the mark the same way and uploads.
    bool wipe = false;
    const auto wipedAt = document.find("wipedAt");
    // A missing or null mark means no wipe, and a value that is not text fails the sync. A text
    // that does not parse as a time is ignored. The wipe wins when no local mutation time is
    // stored or the wipe time is later.
    if (wipedAt != document.end() && !wipedAt->is_null()) {
        if (!wipedAt->is_string())
            throw CloudError{QStringLiteral("Buluttaki \"wipedAt\" değeri bir metin değil.")};
        const std::optional<DateTime> wipeTime =
            DateTime::parse(row::toQString(wipedAt->get<std::string>()));
        if (wipeTime) {
            const std::optional<QString> mutationText =
                m_settings.find(SettingKeys::lastLocalMutationTime);
            const std::optional<DateTime> mutation =
                mutationText ? DateTime::parse(*mutationText) : std::nullopt;
            wipe = !mutation || *wipeTime > *mutation;
        }
    }

    if (wipe) {
        if (!m_documents.smartMergeFromRemote(document))
            throw CloudError{QStringLiteral("Buluttaki silme işareti uygulanamadı.")};
        m_settings.unset(SettingKeys::lastLocalMutationTime);
        // In step with the record as it is: the next sync has nothing to fetch until either
        // side changes.
        if (!updated.isEmpty()) {
            // The journal mark is read again after the merge, so any change the merge made to it
            // is taken in; there is no upload to stamp.
            m_settings.set(SettingKeys::lastSyncRemoteStamp,
                           stampOf(recordId, updated, m_database.journalMark()));
        }
        recordSyncTime(true);
        if (m_onDataChanged)
            m_onDataChanged();
        setStatus(SyncStatus::success);
        co_return true;
    }

    // A refused or failed merge still uploads the local data set.
    if (m_documents.smartMergeFromRemote(document) && m_onDataChanged)
        m_onDataChanged();
    // The export is taken after the merge, so the upload carries the merged data set.
    const HttpAnswer uploaded = co_await updateRecord(recordId, m_documents.exportDocumentJson());
    if (uploaded.status != 200)
        throw CloudError{QStringLiteral("Bulut güncellemesi başarısız: ") + bodyText(uploaded)};
    // Stamped with the mark taken at the start, not the current one.
    rememberStamp(uploaded, journalMark);
    finishWithSuccess();
    co_return true;
}

// Uploads the local export over the first listed record without fetching or merging, and does not
// go through the completer.
QCoro::Task<bool> SyncService::forcePushToCloud() {
    const bool usable = co_await m_auth.ensureValidSession();
    if (!usable || !m_auth.isLoggedIn()) {
        setStatus(SyncStatus::idle, kSessionMessage);
        co_return false;
    }
    m_status = SyncStatus::syncing;
    Q_EMIT changed();

    std::optional<QString> failure;
    try {
        const qint64 journalMark = m_database.journalMark();
        const HttpAnswer list =
            co_await listRecords(QStringLiteral("1"), false, QStringLiteral("id,updated"));
        // The export is taken before the list status is checked.
        QByteArray document = m_documents.exportDocumentJson();
        if (list.status != 200) {
            setStatus(SyncStatus::error, listFailureMessage(list));
            co_return false;
        }
        const RowMap answer = parseObject(list.body);
        const auto items = answer.find("items");
        if (items == answer.end() || !items->is_array() || items->empty()) {
            const HttpAnswer created = co_await createRecord(std::move(document));
            if (created.status != 200 && created.status != 201)
                throw CloudError{bodyText(created)};
            rememberStamp(created, journalMark);
        } else {
            // Here the id must be a JSON string, while runSync reads it as any text.
            const RowMap* id =
                items->front().is_object() ? row::find(items->front(), "id") : nullptr;
            if (!id || !id->is_string())
                throw CloudError{QStringLiteral("Sunucudaki kaydın kimliği okunamadı.")};
            const HttpAnswer updated =
                co_await updateRecord(row::toQString(id->get<std::string>()), std::move(document));
            if (updated.status != 200)
                throw CloudError{bodyText(updated)};
            rememberStamp(updated, journalMark);
        }
        finishWithSuccess();
        co_return true;
    } catch (const CloudError& error) {
        failure = error.message;
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    setStatus(SyncStatus::error, *failure);
    co_return false;
}

// The local clear happens before any network call, so it takes effect offline or logged out too.
// The cloud part runs only for a logged-in user with an id; a list answer other than 200 skips it
// and still ends in success.
QCoro::Task<bool> SyncService::wipeAllDataLocallyAndOnCloud() {
    std::optional<QString> failure;
    try {
        // Every wiped plan is also recorded as deleted: the merge of the other devices,
        // the phone's included, then drops the copies nobody changed since.
        const DateTime wipedAt = Clock::nowUtc();
        tombstones::Map deleted = m_documents.getDeletedPaymentIds();
        for (const QString& id : m_database.paymentItemIds())
            tombstones::record(deleted, id, wipedAt);
        // Tombstones past their lifetime are dropped, counted from the wipe time.
        tombstones::dropExpired(deleted, wipedAt);
        m_database.clearAllData();
        m_documents.saveDeletedPaymentIds(deleted);
        m_settings.unset(SettingKeys::lastLocalMutationTime);
        forgetStamp();

        // The session result is not used; the login check below decides.
        co_await m_auth.ensureValidSession();
        if (m_auth.isLoggedIn() && !m_auth.userId().isEmpty()) {
            // Lists one page of up to 50 record ids to delete.
            const HttpAnswer list =
                co_await listRecords(QStringLiteral("50"), false, QStringLiteral("id"));
            if (list.status == 200) {
                const RowMap answer = parseObject(list.body);
                const auto items = answer.find("items");
                if (items != answer.end() && items->is_array()) {
                    for (const RowMap& record : *items) {
                        const RowMap* id = record.is_object() ? row::find(record, "id") : nullptr;
                        if (!id || !id->is_string())
                            continue;
                        const QString path = kRecordsPath + u'/' +
                                             QString::fromLatin1(QUrl::toPercentEncoding(
                                                 row::toQString(id->get<std::string>())));
                        // Delete answers are not checked, so one failed delete does not stop the
                        // others.
                        co_await sendCloudRequest(
                            m_network, QByteArrayLiteral("DELETE"), m_auth.config().serverUrl, path,
                            {}, authHeaders(), std::nullopt, m_auth.config().deleteTimeout,
                            m_auth.config().maxRecordAnswerBytes);
                    }
                }
                // Deleting alone would let the next device that syncs upload its copy again;
                // the mark makes the other devices clear theirs unless they changed since.
                // The document with "wipedAt" added as its last key.
                QByteArray mark = m_documents.exportDocumentJson();
                // Drops the closing brace of the compact object, e.g. {"a":1} becomes {"a":1, and
                // the mark and a new brace are appended.
                mark.chop(1);
                mark += ",\"wipedAt\":" + jsonText(wipedAt.toIso()) + '}';
                const HttpAnswer created = co_await createRecord(std::move(mark));
                if (created.status != 200 && created.status != 201) {
                    throw CloudError{QStringLiteral("Bulut silme işareti yazılamadı: ") +
                                     bodyText(created)};
                }
            }
        }
        recordSyncTime(false);
        setStatus(SyncStatus::success);
        co_return true;
    } catch (const CloudError& error) {
        failure = error.message;
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    // Both the wipe and its failure are logged and shown under the error status.
    logDiagnostic(QStringLiteral("Wipe all data error"), *failure);
    setStatus(SyncStatus::error, *failure);
    co_return false;
}
