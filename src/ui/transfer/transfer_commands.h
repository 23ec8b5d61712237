#pragma once

#include "ui/transfer/backup_controller.h"
#include "ui/transfer/transfer_sheet.h"

class BackupService;
class CloudLoginDialog;
class FileDialogs;
class PaymentRepository;
class SyncService;
class TessarCloudAuthService;
class QWidget;

// The backup, restore and cloud login entries of the transfer sheet, over the shared services.
// Each action works for one screen: its messages appear there, and an action whose screen has
// gone stops without a word.
class TransferCommands {
public:
    TransferCommands(BackupService& backup, FileDialogs& dialogs, PaymentRepository& repository,
                     TessarCloudAuthService& auth, SyncService& sync);

    // The sheet's entries for `screen`; the settings entry is left to the screen.
    TransferActions actionsFor(QWidget* screen);

    // Writes the backup file where the user chooses.
    void backup(QWidget* screen);
    // Replaces the data with a backup file's and reloads them; the number of items restored,
    // or -1 when nothing was restored (cancelled, unreadable or refused). A backup without
    // items first asks, with cancel as the default, and restores only when confirmed: until the
    // question is answered this answers -1.
    int restore(QWidget* screen);
    CloudLoginDialog* openCloudLogin(QWidget* screen);

private:
    BackupController m_controller;
    PaymentRepository& m_repository;
    TessarCloudAuthService& m_auth;
    SyncService& m_sync;
};
