#pragma once

#include <QString>

#include <functional>

class BottomSheet;
class QWidget;

// What the transfer options sheet can do. The backup, restore and cloud login entries belong to
// the backup and cloud services; an entry whose action is not set is shown disabled.
struct TransferActions {
    std::function<void()> backup;
    std::function<void()> restore;
    std::function<void()> openSettings;
    std::function<void()> cloudLogin;
};

// The sheet of the transfer button while nobody is logged in: backup to a file, restore from
// one, the settings tab, or the cloud login. Each entry closes the sheet before it acts. Its look
// comes from the application's sheet and palette.
class TransferSheet {
public:
    static BottomSheet* showTransferOptionsModal(QWidget* context, const TransferActions& actions);
};
