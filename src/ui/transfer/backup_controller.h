#pragma once

#include <QCoroTask>
#include <QString>

class BackupService;
class FileDialogs;
class PaymentRepository;
class SyncService;
class TessarCloudAuthService;
class QWidget;

// Where a backup or a restore was started: each entry has its own messages, and a restore from
// the settings card goes to the cloud even when nobody is logged in.
enum class TransferEntry { transferSheet, settingsSheet, settingsCard };

// The backup, restore, report and reset flows of the settings page and of the dashboard's
// transfer sheet, over the shared services. Each flow works for one screen: its questions and
// messages appear there, and when the screen goes away meanwhile the flow finishes its work
// without a word.
class BackupController {
public:
    BackupController(BackupService& backup, FileDialogs& dialogs, PaymentRepository& repository,
                     TessarCloudAuthService& auth, SyncService& sync);

    // Writes the backup file where the user chooses; a cancelled dialog or a failure (logged by
    // the backup service) says nothing.
    void localBackup(QWidget* screen, TransferEntry entry);
    QCoro::Task<> cloudBackup(QWidget* screen);
    QCoro::Task<> localAndCloudBackup(QWidget* screen);
    QCoro::Task<> cloudRestore(QWidget* screen);
    // Replaces the data with a backup file's, reloads them and answers the number of items
    // restored, or -1 when nothing was restored (cancelled, unreadable or refused). The settings
    // entries ask first; a backup without items always asks, with cancel as the default.
    QCoro::Task<int> localRestore(QWidget* screen, TransferEntry entry);

    enum class ReportKind { excel, csv };
    QCoro::Task<> writeReport(QWidget* screen, ReportKind kind, int year);
    QCoro::Task<> wipeAllData(QWidget* screen);

    // The services outlive every screen; a flow copies them into its own frame, since the
    // controller may go with its screen while the flow still waits.
    struct Services {
        BackupService& backup;
        FileDialogs& dialogs;
        PaymentRepository& repository;
        TessarCloudAuthService& auth;
        SyncService& sync;
    };

private:
    Services m_services;
};
