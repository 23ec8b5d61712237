#pragma once

#include "data/models/row_map.h"
#include "data/repositories/repository_hooks.h"
#include "services/sync_document_store.h"

#include <QByteArray>
#include <QMap>
#include <QString>

class FileDialogs;
class FileManager;
class SettingsStore;
class SqliteHelper;

// What a restore did. An empty item list would empty the data set, so it waits for the
// caller's confirmation (allowEmpty) instead of being taken as it comes.
struct RestoreResult {
    enum class Status { restored, refused, needsEmptyConfirmation };
    Status status = Status::refused;
    int count = 0;   // items restored
    QString message; // why it was refused or needs confirmation, for the user
};

// The backup document and everything made from it: the JSON backup file and its restore,
// the deleted-item map, the merge of a remote document and the yearly reports. All calls
// are synchronous, as the store is. A missing FileDialogs or FileManager means the platform
// has none: backups cannot ask for a path, reports go to the documents folder, and written
// files are not shown.
class BackupService : public SyncDocumentStore, public DeletionRecorder {
public:
    BackupService(SqliteHelper& store, SettingsStore& settings, FileDialogs* dialogs = nullptr,
                  FileManager* fileManager = nullptr);

    // The document of the cloud sync: "version" "1.3.1", "exportedAt" in UTC, with the
    // deleted-item map, as compact JSON text written straight from the store. Throws on a
    // store failure.
    QByteArray exportDocumentJson() override;
    // The same document as a tree (kavrelctl, tests); the sync never needs one.
    RowMap exportDataMap();
    // The text of the backup file: "version" "1.0.0", "exportedAt" in local time, indented.
    QByteArray backupFileJson();

    // Asks for a path and writes the backup file there; "" when the dialog is cancelled.
    // Failures are logged and thrown.
    QString createJsonBackup();
    // Writes the backup file to `path` without asking or showing it. Throws on failure.
    void writeJsonBackup(const QString& path);

    // Replaces the whole data set with the document's; the number of items restored, or -1
    // when the document was refused or the restore failed (then nothing has changed). A
    // document without a recognised item list, or with one of the wrong type or past the
    // limits (document_limits.h), is refused; so is an empty list unless `allowEmpty`.
    RestoreResult restoreBackup(const QByteArray& jsonText, bool allowEmpty = false);
    // The same with the count alone: -1 for every refusal, an empty list included.
    int restoreJsonBackup(const QByteArray& jsonText);

    QMap<QString, QString> getDeletedPaymentIds() override;
    void saveDeletedPaymentIds(const QMap<QString, QString>& map) override;
    // Records the deletion now; records older than tombstones::kKeptDays go.
    void recordDeletedPaymentId(const QString& id) override;

    // Shows the file in the file manager when there is one; never fails.
    void openInWindowsExplorer(const QString& path);

    // Folds a remote document into the store in one transaction; false when refused (another
    // product's "app" marker) or failed, and then nothing has changed.
    bool smartMergeFromRemote(const RowMap& document) override;
    // Why a document the user gives to merge is refused (not an object, another program's,
    // a plan or category without its id or title); empty when it may be merged. The sync
    // instead leaves such records out, so one bad record does not stop it.
    std::optional<QString> mergeRefusal(const RowMap& document) const;

    // The instalments due in `year` as a report file: asks for a path (cancel or no dialog:
    // the documents folder), writes, shows the file and answers its path. Failures are
    // logged and thrown.
    QString exportToCsv(int year);
    QString exportToExcel(int year);
    // The same reports written to `path` without asking or showing. Throw on failure.
    void writeCsvReport(int year, const QString& path);
    void writeExcelReport(int year, const QString& path);

private:
    QByteArray csvReport(int year);
    QByteArray excelReport(int year);
    QString reportTarget(const QString& title, const QString& proposedName,
                         const QString& extension);

    SqliteHelper& m_store;
    SettingsStore& m_settings;
    FileDialogs* m_dialogs;
    FileManager* m_fileManager;
};
