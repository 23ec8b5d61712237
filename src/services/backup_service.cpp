/*
 * Builds, restores and merges the backup document and writes the yearly reports, all through the
 * SqliteHelper store and the SettingsStore. A restore streams the JSON through json_reader,
 * handing each list element to StreamedLists, which turns it into records and checks
 * document_limits at once. pickRestoreLists then picks lists by the document's shape. Only after
 * the foreign-app check, the record budget and the empty-list check pass is the store cleared and
 * refilled in one bulk load. The deleted-item map lives as a JSON object in one settings key; a
 * restore empties it, a merge replaces it, and both unset the last sync remote stamp. Each export
 * builds its bytes before any dialog opens, so a store failure shows no dialog.
 */
#include "services/backup_service.h"

#include "core/config/setting_keys.h"
#include "core/utils/app_paths.h"
#include "core/utils/clock.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "core/utils/settings_store.h"
#include "data/database/sqlite_helper.h"
#include "data/repositories/record_budget.h"
#include "platform/file_dialogs.h"
#include "platform/file_manager.h"
#include "services/document_io.h"
#include "services/document_limits.h"
#include "services/document_writer.h"
#include "services/json_reader.h"
#include "services/payment_reports.h"
#include "services/remote_merge.h"
#include "services/tombstones.h"

#include <QDir>
#include <QSet>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Tried in this order by pickRestoreLists, and the first key present decides, even when a later
// key also holds a list.
const char* const kItemKeys[] = {"paymentItems", "payment_items", "items", "payments", "odemeler"};

// Tried in the same first-present order; unlike the item keys, a category key holding something
// other than a list is passed over quietly and leaves the plan without categories.
const char* const kCategoryKeys[] = {"categories", "kategoriler"};

// The record lists of a backup document as they stream past, read into records at once so
// the document is never held whole. A list that fails to read keeps its first error; only
// the lists the restore then picks have to be sound.
struct StreamedLists {
    // Records read from one list key at one nesting level; once error is set the list stays empty
    // and its later elements are ignored.
    struct List {
        QList<Category> categories;
        QList<PaymentItem> items;
        std::optional<QString> error;
    };
    // Keyed by nesting as well as name, so "items" at the top level and "items" inside "data" stay
    // apart; pickRestoreLists looks a bare top-level array up under (false, "").
    std::map<std::pair<bool, std::string>, List> lists; // (inside "data", list key)

    // Called for each element as the reader yields it. The first element creates its list's entry,
    // so a list of non-object elements exists, empty and without error. The count is checked
    // before each append, so the element that would pass the limit fails the whole list.
    void take(std::string_view key, bool insideData, RowMap&& element) {
        List& list = lists[{insideData, std::string(key)}];
        if (list.error || !element.is_object())
            return;
        try {
            // Only the two category keys make categories; every other key, the empty key of a bare
            // array included, is read as payment items, and an error there matters only if that
            // list is picked.
            if (key == "categories" || key == "kategoriler") {
                if (list.categories.size() >= document_limits::kMaxCategories)
                    throw FormatError(QStringLiteral("%1 kategoriden fazlası var")
                                          .arg(document_limits::kMaxCategories));
                Category category = Category::fromMap(element);
                document_limits::checkCategory(category);
                list.categories.append(std::move(category));
            } else {
                if (list.items.size() >= document_limits::kMaxItems)
                    throw FormatError(QStringLiteral("%1 ödeme planından fazlası var")
                                          .arg(document_limits::kMaxItems));
                PaymentItem item = PaymentItem::fromMap(element);
                document_limits::checkItem(item);
                list.items.append(std::move(item));
            }
        } catch (const std::exception& error) {
            list.error = errorText(error);
            list.categories.clear();
            list.items.clear();
        }
    }

    // Null when take was never called for that key, as for an empty array; callers then leave the
    // plan's list empty.
    List* find(bool insideData, const char* key) {
        const auto it = lists.find({insideData, std::string(key)});
        return it == lists.end() ? nullptr : &it->second;
    }
};

// A refusal of the document, with the reason for the user.
struct Refusal {
    // Thrown only inside restoreBackup and caught there ahead of std::exception, so this text
    // reaches the user as written.
    QString message;
};

// What a restore writes, picked from the streamed lists by the document's shape.
struct RestorePlan {
    QList<Category> categories;
    QList<PaymentItem> items;
};

// Checks each key's type in the shell and takes the matching streamed list. Throws Refusal when
// the shell is neither object nor array, the chosen item key is not a list, no item key exists, or
// a chosen list failed while streaming. Example: with {"data": {"items": [...]}, "categories":
// [...]} both lists are read inside "data", so the top-level categories are ignored.
RestorePlan pickRestoreLists(const RowMap& shell, StreamedLists& streamed) {
    RestorePlan plan;
    if (shell.is_array()) {
        // A bare list of items.
        StreamedLists::List* items = streamed.find(false, "");
        if (items && items->error)
            throw Refusal{*items->error};
        if (items)
            plan.items = std::move(items->items);
        return plan;
    }
    if (!shell.is_object())
        throw Refusal{QStringLiteral("Yedek bir nesne ya da liste değil.")};
    const RowMap* data = row::find(shell, "data");
    // A "data" that is not an object, such as a string or a list, makes the top level the
    // document.
    const bool inside = data && data->is_object();
    const RowMap& document = inside ? *data : shell;

    for (const char* key : kCategoryKeys) {
        const RowMap* value = row::find(document, key);
        if (!value)
            continue;
        if (value->is_array()) {
            if (StreamedLists::List* list = streamed.find(inside, key)) {
                if (list->error)
                    throw Refusal{*list->error};
                plan.categories = std::move(list->categories);
            }
        }
        // The first category key present ends the search, whether or not it held a list.
        break;
    }

    for (const char* key : kItemKeys) {
        const RowMap* value = row::find(document, key);
        if (!value)
            continue;
        // Unlike the category keys, a present item key of the wrong type refuses the whole
        // document.
        if (!value->is_array())
            throw Refusal{
                QStringLiteral("Yedekteki \"%1\" bir liste değil.").arg(QString::fromLatin1(key))};
        // No streamed entry means the array was empty; the plan's items stay empty and
        // restoreBackup then asks for confirmation.
        if (StreamedLists::List* list = streamed.find(inside, key)) {
            if (list->error)
                throw Refusal{*list->error};
            plan.items = std::move(list->items);
        }
        return plan;
    }
    throw Refusal{QStringLiteral("Yedekte ödeme listesi bulunamadı.")};
}

// Local time as eight date digits, an underscore and six time digits, which keeps backup names in
// time order when sorted.
QString timestampForFileName(const DateTime& now) {
    return now.date().toString(QStringLiteral("yyyyMMdd")) + u'_' +
           now.time().toString(QStringLiteral("HHmmss"));
}

} // namespace

BackupService::BackupService(SqliteHelper& store, SettingsStore& settings, FileDialogs* dialogs,
                             FileManager* fileManager)
    : m_store(store)
    , m_settings(settings)
    , m_dialogs(dialogs)
    , m_fileManager(fileManager) {}

namespace {

// Collects the writer's pieces in one buffer; the document is built from the store as bytes only,
// never as a tree.
QByteArray writtenDocument(SqliteHelper& store, const document_writer::DocumentHeader& header,
                           document_writer::Layout layout) {
    QByteArray bytes;
    document_writer::writeDocument(store, header, layout, [&bytes](std::string_view piece) {
        bytes.append(piece.data(), qsizetype(piece.size()));
    });
    return bytes;
}

} // namespace

QByteArray BackupService::exportDocumentJson() {
    // The deleted-item map is read from settings at each export; a failed read gives an empty map,
    // logged by getDeletedPaymentIds.
    return writtenDocument(m_store, {"1.3.1", Clock::nowUtc().toIso(), getDeletedPaymentIds()},
                           document_writer::Layout::compact);
}

RowMap BackupService::exportDataMap() {
    // Parses the written text back, so the tree holds exactly what the sync would send.
    return document_io::parseJson(exportDocumentJson());
}

QByteArray BackupService::backupFileJson() {
    return writtenDocument(m_store, {"1.0.0", Clock::now().toIso(), std::nullopt},
                           document_writer::Layout::indented);
}

void BackupService::writeJsonBackup(const QString& path) {
    document_io::writeFileAtomically(path, backupFileJson());
}

QString BackupService::createJsonBackup() {
    try {
        const QByteArray bytes = backupFileJson();
        const QString proposed =
            QStringLiteral("Kavrel_Yedek_") + timestampForFileName(Clock::now()) + ".json";
        // The throw is caught below, logged and rethrown like any other failure; a cancelled
        // dialog returns "" without logging.
        if (!m_dialogs)
            throw KavrelError(QStringLiteral("Dosya kaydetme penceresi kullanılamıyor"));
        const std::optional<QString> path = m_dialogs->getSaveFileName(
            QStringLiteral("JSON Yedeğini Kaydet"), proposed, QStringLiteral("json"));
        if (!path || path->isEmpty())
            return {};
        document_io::writeFileAtomically(*path, bytes);
        // Failures of showing the file are logged inside openInWindowsExplorer, so a written
        // backup still returns its path.
        openInWindowsExplorer(*path);
        return *path;
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("JSON backup creation error"), errorText(error));
        throw;
    }
}

RestoreResult BackupService::restoreBackup(const QByteArray& jsonText, bool allowEmpty) {
    const QString context = QStringLiteral("Restore JSON backup error");
    RestoreResult result;
    try {
        StreamedLists streamed;
        // The callback fills streamed while the parse runs; shell is what is left of the document,
        // bounded by json_reader::documentLimits.
        const RowMap shell = json_reader::parseDocument(
            jsonText,
            [&streamed](std::string_view key, bool insideData, RowMap&& element) {
                streamed.take(key, insideData, std::move(element));
            },
            json_reader::documentLimits());
        // Checked before any list is picked, so a foreign document is refused even when its lists
        // are sound; the marker means "app" exists, so find does not return null here.
        if (remote_merge::hasForeignAppMarker(shell))
            throw Refusal{QStringLiteral("Yedek başka bir uygulamaya ait (\"app\": %1).")
                              .arg(QString::fromStdString(row::find(shell, "app")->dump()))};
        RestorePlan plan = pickRestoreLists(shell, streamed);
        // Throws when the items pass the record budget; that lands in the std::exception handler
        // with status still refused and nothing written.
        record_budget::check(record_budget::of(plan.items, Clock::now()));
        // Checked after the budget, so an empty list is refused for size only when it is not
        // empty. The caller confirms by calling again with allowEmpty true.
        if (plan.items.isEmpty() && !allowEmpty) {
            result.status = RestoreResult::Status::needsEmptyConfirmation;
            result.message = QStringLiteral(
                "Yedekte hiç ödeme kaydı yok; geri yüklenirse mevcut tüm kayıtlar silinir.");
            return result;
        }
        // One instant, taken once, is passed through copyWith to every item and instalment of this
        // restore.
        const DateTime restoredAt = Clock::nowUtc();
        // A throw from inside the bulk load reaches the std::exception handler below with the
        // status still refused.
        m_store.runBulkLoad([&] {
            m_store.clearAllData();
            for (const Category& category : std::as_const(plan.categories))
                m_store.insertCategory(category, true);
            for (const PaymentItem& item : std::as_const(plan.items)) {
                QList<Installment> installments;
                installments.reserve(item.installments.size());
                for (const Installment& installment : item.installments)
                    installments.append(installment.copyWith(restoredAt));
                m_store.insertPaymentItem(item.copyWith(restoredAt, std::move(installments)), true);
            }
        });
        // Runs only after the bulk load has returned, so a failed restore keeps the old deletion
        // map and remote stamp.
        saveDeletedPaymentIds({});
        m_settings.unset(SettingKeys::lastSyncRemoteStamp);
        result.status = RestoreResult::Status::restored;
        // A repeated id replaces the earlier plan: the count is what the store holds.
        QSet<QString> ids;
        for (const PaymentItem& item : std::as_const(plan.items))
            ids.insert(item.id);
        result.count = int(ids.size());
    } catch (const Refusal& refusal) {
        logDiagnostic(context, refusal.message);
        result.message = refusal.message;
    } catch (const std::exception& error) {
        logDiagnostic(context, errorText(error));
        result.message = errorText(error);
    }
    return result;
}

int BackupService::restoreJsonBackup(const QByteArray& jsonText) {
    const RestoreResult result = restoreBackup(jsonText);
    // allowEmpty is false here, so an empty item list also gives -1.
    return result.status == RestoreResult::Status::restored ? result.count : -1;
}

// An empty or non-object setting gives an empty map. String values are taken as they are, null
// gives an empty time, and any other value becomes its JSON text, so {"x": 5} maps "x" to "5". Any
// failure is logged and yields an empty map.
QMap<QString, QString> BackupService::getDeletedPaymentIds() {
    QMap<QString, QString> map;
    try {
        const QString stored = m_settings.value(SettingKeys::deletedPaymentIds);
        if (stored.isEmpty())
            return map;
        const RowMap decoded =
            json_reader::parse(stored.toUtf8(), json_reader::deletionMapLimits());
        if (!decoded.is_object())
            return map;
        for (auto it = decoded.begin(); it != decoded.end(); ++it) {
            QString time;
            if (it->is_string())
                time = row::toQString(it->get_ref<const std::string&>());
            else if (!it->is_null())
                time = row::toQString(it->dump());
            map.insert(row::toQString(it.key()), time);
        }
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("Deleted ids read error"), errorText(error));
        map.clear();
    }
    return map;
}

// Every value is written as a JSON string; failures are logged and not thrown, so callers go on as
// if it was saved.
void BackupService::saveDeletedPaymentIds(const QMap<QString, QString>& map) {
    try {
        nlohmann::json object = nlohmann::json::object();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object[row::toStd(it.key())] = row::toStd(it.value());
        m_settings.set(SettingKeys::deletedPaymentIds, QString::fromStdString(object.dump()));
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("Deleted ids save error"), errorText(error));
    }
}

// Read, change and write back: recording an id again moves its time to now, and expiry is judged
// against that same instant.
void BackupService::recordDeletedPaymentId(const QString& id) {
    QMap<QString, QString> map = getDeletedPaymentIds();
    const DateTime now = Clock::nowUtc();
    map.insert(id, now.toIso());
    tombstones::dropExpired(map, now);
    saveDeletedPaymentIds(map);
}

void BackupService::openInWindowsExplorer(const QString& path) {
    if (!m_fileManager)
        return;
    try {
        m_fileManager->showFile(path);
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("Show file error"), errorText(error));
    }
}

bool BackupService::smartMergeFromRemote(const RowMap& document) {
    // Refused before any store or settings access, so nothing is read or written for a foreign
    // document.
    if (remote_merge::hasForeignAppMarker(document))
        return false;
    try {
        const remote_merge::Tombstones local = getDeletedPaymentIds();
        remote_merge::Tombstones merged;
        m_store.runInTransaction(
            [&] { merged = remote_merge::apply(m_store, document, local).tombstones; });
        saveDeletedPaymentIds(merged);
        m_settings.unset(SettingKeys::lastSyncRemoteStamp);
        return true;
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("Smart merge error"), errorText(error));
        return false;
    }
}

// Checks only the top-level "categories" and "paymentItems" lists, either of which may be missing
// or null; the first bad list or element gives its error text. It does not look inside "data" or
// at the other key names a restore accepts.
std::optional<QString> BackupService::mergeRefusal(const RowMap& document) const {
    if (!document.is_object())
        return QStringLiteral("Belge bir nesne değil.");
    if (remote_merge::hasForeignAppMarker(document))
        return QStringLiteral("Belge başka bir uygulamaya ait (\"app\": %1).")
            .arg(QString::fromStdString(row::find(document, "app")->dump()));
    try {
        const auto each = [&](const char* key, const auto& check) {
            const RowMap* list = row::find(document, key);
            if (!list || list->is_null())
                return;
            if (!list->is_array())
                throw FormatError(
                    QStringLiteral("\"%1\" bir liste değil").arg(QString::fromLatin1(key)));
            for (const RowMap& element : *list) {
                if (!element.is_object())
                    throw FormatError(QStringLiteral("\"%1\" listesinde nesne olmayan bir öğe var")
                                          .arg(QString::fromLatin1(key)));
                check(element);
            }
        };
        each("categories", [](const RowMap& element) {
            document_limits::checkCategory(Category::fromMap(element));
        });
        each("paymentItems", [](const RowMap& element) {
            document_limits::checkItem(PaymentItem::fromMap(element));
        });
    } catch (const std::exception& error) {
        return errorText(error);
    }
    return std::nullopt;
}

QString BackupService::reportTarget(const QString& title, const QString& proposedName,
                                    const QString& extension) {
    std::optional<QString> path;
    // With no dialog the documents folder is used directly, as for a cancel.
    if (m_dialogs)
        path = m_dialogs->getSaveFileName(title, proposedName, extension);
    // A cancelled dialog still writes the report, into the documents folder.
    if (!path || path->isEmpty())
        path = QDir(AppPaths::documentsDir()).filePath(proposedName);
    return *path;
}

QByteArray BackupService::csvReport(int year) {
    return payment_reports::toCsv(payment_reports::buildRows(
        m_store.getCategories(), m_store.getAllPaymentItems(true), year));
}

QByteArray BackupService::excelReport(int year) {
    return payment_reports::toXlsx(
        payment_reports::buildRows(m_store.getCategories(), m_store.getAllPaymentItems(true), year),
        year);
}

void BackupService::writeCsvReport(int year, const QString& path) {
    document_io::writeFileAtomically(path, csvReport(year));
}

void BackupService::writeExcelReport(int year, const QString& path) {
    document_io::writeFileAtomically(path, excelReport(year));
}

QString BackupService::exportToCsv(int year) {
    try {
        const QByteArray bytes = csvReport(year);
        QString path =
            reportTarget(QStringLiteral("CSV Raporunu Kaydet"),
                         payment_reports::csvFileName(year, Clock::today()), QStringLiteral("csv"));
        document_io::writeFileAtomically(path, bytes);
        openInWindowsExplorer(path);
        return path;
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("Export to CSV error"), errorText(error));
        throw;
    }
}

QString BackupService::exportToExcel(int year) {
    try {
        const QByteArray bytes = excelReport(year);
        QString path = reportTarget(QStringLiteral("Excel Raporunu Kaydet"),
                                    payment_reports::xlsxFileName(year, Clock::today()),
                                    QStringLiteral("xlsx"));
        document_io::writeFileAtomically(path, bytes);
        openInWindowsExplorer(path);
        return path;
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("Export to Excel error"), errorText(error));
        throw;
    }
}
