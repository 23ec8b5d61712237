#include "services/backup_service.h"

#include "core/config/setting_keys.h"
#include "core/utils/app_paths.h"
#include "core/utils/clock.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "core/utils/settings_store.h"
#include "data/database/sqlite_helper.h"
#include "platform/file_dialogs.h"
#include "platform/file_manager.h"
#include "services/document_io.h"
#include "services/payment_reports.h"
#include "services/remote_merge.h"

#include <QDir>

#include <algorithm>

namespace {

const char* const kItemKeys[] = {"paymentItems", "payment_items", "items", "payments", "odemeler"};

// What a restore writes, read and checked in full before the store is touched.
struct RestorePlan {
    QList<Category> categories;
    QList<PaymentItem> items;
};

RestorePlan readRestoreDocument(const RowMap& document, const DateTime& restoredAt) {
    RestorePlan plan;
    const RowMap* categories = row::find(document, "categories");
    if (!categories)
        categories = row::find(document, "kategoriler");
    if (categories && categories->is_array()) {
        for (const RowMap& element : *categories)
            if (element.is_object())
                plan.categories.append(Category::fromMap(element));
    }

    const RowMap* items = nullptr;
    for (const char* key : kItemKeys) {
        items = row::find(document, key);
        if (items)
            break;
    }
    if (items && items->is_array()) {
        for (const RowMap& element : *items) {
            if (!element.is_object())
                continue;
            const PaymentItem item = PaymentItem::fromMap(element);
            QList<Installment> installments;
            installments.reserve(item.installments.size());
            for (const Installment& installment : item.installments)
                installments.append(installment.copyWith(restoredAt));
            plan.items.append(item.copyWith(restoredAt, std::move(installments)));
        }
    }
    return plan;
}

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

RowMap BackupService::buildDocument(const char* version, const QString& exportedAt,
                                    bool withDeletedIds) {
    const QList<Category> categories = m_store.getCategories();
    const QList<PaymentItem> items = m_store.getAllPaymentItems(true);

    RowMap document = RowMap::object();
    document["app"] = "Kavrel";
    document["version"] = version;
    document["exportedAt"] = row::toStd(exportedAt);
    RowMap categoryList = RowMap::array();
    for (const Category& category : categories)
        categoryList.push_back(category.toMap());
    document["categories"] = std::move(categoryList);
    RowMap itemList = RowMap::array();
    for (const PaymentItem& item : items)
        itemList.push_back(item.toDocumentMap());
    document["paymentItems"] = std::move(itemList);
    if (withDeletedIds) {
        RowMap deleted = RowMap::object();
        const QMap<QString, QString> map = getDeletedPaymentIds();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            deleted[row::toStd(it.key())] = row::toStd(it.value());
        document["deletedPaymentItemIds"] = std::move(deleted);
    }
    return document;
}

RowMap BackupService::exportDataMap() {
    return buildDocument("1.3.1", Clock::nowUtc().toIso(), true);
}

RowMap BackupService::backupFileDocument() {
    return buildDocument("1.0.0", Clock::now().toIso(), false);
}

void BackupService::writeJsonBackup(const QString& path) {
    document_io::writeFileAtomically(path, document_io::encodeJson(backupFileDocument()));
}

QString BackupService::createJsonBackup() {
    try {
        const QByteArray bytes = document_io::encodeJson(backupFileDocument());
        const QString proposed =
            QStringLiteral("Kavrel_Yedek_") + timestampForFileName(Clock::now()) + ".json";
        if (!m_dialogs)
            throw KavrelError(QStringLiteral("Dosya kaydetme penceresi kullanılamıyor"));
        const std::optional<QString> path = m_dialogs->getSaveFileName(
            QStringLiteral("JSON Yedeğini Kaydet"), proposed, QStringLiteral("json"));
        if (!path || path->isEmpty())
            return {};
        document_io::writeFileAtomically(*path, bytes);
        openInWindowsExplorer(*path);
        return *path;
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("JSON backup creation error"), errorText(error));
        throw;
    }
}

int BackupService::restoreJsonBackup(const QByteArray& jsonText) {
    const QString context = QStringLiteral("Restore JSON backup error");
    try {
        const RowMap decoded = document_io::parseJson(jsonText);
        RowMap document;
        if (decoded.is_array()) {
            document = RowMap::object();
            document["paymentItems"] = decoded;
        } else if (decoded.is_object()) {
            document = decoded;
        } else {
            logDiagnostic(context, QStringLiteral("Yedek bir nesne ya da liste değil"));
            return -1;
        }
        if (const auto it = document.find("data"); it != document.end() && it->is_object()) {
            RowMap inner = std::move(*it);
            document = std::move(inner);
        }

        const RestorePlan plan = readRestoreDocument(document, Clock::nowUtc());
        m_store.runInTransaction([&] {
            m_store.clearAllData();
            for (const Category& category : plan.categories)
                m_store.insertCategory(category, true);
            for (const PaymentItem& item : plan.items)
                m_store.insertPaymentItem(item, true);
        });
        saveDeletedPaymentIds({});
        return int(plan.items.size());
    } catch (const std::exception& error) {
        logDiagnostic(context, errorText(error));
        return -1;
    }
}

QMap<QString, QString> BackupService::getDeletedPaymentIds() {
    QMap<QString, QString> map;
    try {
        const QString stored = m_settings.value(SettingKeys::deletedPaymentIds);
        if (stored.isEmpty())
            return map;
        const nlohmann::json decoded = document_io::parseUnorderedJson(stored.toUtf8());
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

void BackupService::recordDeletedPaymentId(const QString& id) {
    QMap<QString, QString> map = getDeletedPaymentIds();
    map.insert(id, Clock::nowUtc().toIso());
    if (map.size() > kMaxDeletedIds) {
        QStringList ids = map.keys();
        std::stable_sort(ids.begin(), ids.end(), [&map](const QString& a, const QString& b) {
            return map.value(a) < map.value(b);
        });
        for (qsizetype i = 0; map.size() > kDeletedIdsAfterTrim; ++i)
            map.remove(ids[i]);
    }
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
    if (remote_merge::hasForeignAppMarker(document))
        return false;
    try {
        const remote_merge::Tombstones local = getDeletedPaymentIds();
        remote_merge::Tombstones merged;
        m_store.runInTransaction([&] { merged = remote_merge::apply(m_store, document, local); });
        saveDeletedPaymentIds(merged);
        return true;
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("Smart merge error"), errorText(error));
        return false;
    }
}

QString BackupService::reportTarget(const QString& title, const QString& proposedName,
                                    const QString& extension) {
    std::optional<QString> path;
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
        const QString path =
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
        const QString path = reportTarget(QStringLiteral("Excel Raporunu Kaydet"),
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
