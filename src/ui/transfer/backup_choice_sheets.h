#pragma once

class BackupController;
class BottomSheet;
class QWidget;

// The settings page's two sheets: where to back up to (cloud, file or both) and where to restore
// from (cloud or file). Each entry closes its sheet, then runs its flow for `screen`, which
// owns `controller`.
namespace BackupChoiceSheets {

BottomSheet* openBackupSheet(QWidget* screen, BackupController& controller);
BottomSheet* openRestoreSheet(QWidget* screen, BackupController& controller);

} // namespace BackupChoiceSheets
