#pragma once

#include <QFrame>

class CalendarFileService;
class FileDialogs;
class QLabel;
class QPushButton;
class SwitchRow;

// The due dates in the user's own calendar: "Takvime Aktar (.ics)" saves the calendar file
// once; the switch "Değişiklikte takvim dosyasını güncelle" keeps it in a chosen folder and
// rewrites it after every change of the data.
class SettingsCalendarCard : public QFrame {
    Q_OBJECT

public:
    SettingsCalendarCard(CalendarFileService& calendar, FileDialogs& dialogs,
                         QWidget* parent = nullptr);

    QPushButton* exportButton() const { return m_export; }
    SwitchRow* keepUpdatedSwitch() const { return m_keep; }
    QPushButton* folderButton() const { return m_folder; }
    // The folder line under the switch, or the last failure.
    QString statusText() const;

    // The actions; each shows its outcome as a message.
    void exportOnce();
    void setKeepUpdated(bool on);
    void changeFolder();

private:
    // Asks for the folder and switches the rewriting on there; false when cancelled or failed.
    bool chooseFolderAndEnable();
    void refresh();

    CalendarFileService& m_calendar;
    FileDialogs& m_dialogs;
    QPushButton* m_export;
    SwitchRow* m_keep;
    QLabel* m_status;
    QPushButton* m_folder;
    QString m_failure;
};
