#pragma once

#include "ui/transfer/backup_controller.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>

class AuthService;
class BackupService;
class BottomSheet;
class CalendarFileService;
class FileDialogs;
class NotificationService;
class PaymentRepository;
class ReminderTimerService;
class SettingsCalendarCard;
class SettingsCloudCard;
class SettingsSecurityCard;
class SyncService;
class TessarCloudAuthService;
class ThemeProvider;
class QComboBox;
class QDialog;
class QLabel;
class QPushButton;
enum class NotificationAlertMode;

// What the settings page works with; all must outlive it.
struct SettingsBackupServices {
    ThemeProvider& theme;
    PaymentRepository& repository;
    BackupService& backup;
    FileDialogs& fileDialogs;
    TessarCloudAuthService& cloudAuth;
    SyncService& sync;
    AuthService& auth;
    NotificationService& notifications;
    QString websiteUrl;
    // Runs the update check for the page (its messages and the update dialog included). The
    // button "Program Güncellemelerini Denetle" is shown only when this is set.
    std::function<void(QWidget* screen)> checkForUpdates;
    // The daily reminder pass while the program is closed; without it the switch is not shown.
    ReminderTimerService* reminderTimer = nullptr;
    // The calendar file (.ics); without it its card is not shown.
    CalendarFileService* calendarFile = nullptr;
};

// The "Ayarlar" tab: appearance, help, transfer (backup, restore, update check), the cloud
// account, notifications, the full reset, the lock, file backup and restore, yearly reports,
// categories, archived plans and the information card, on one scrolling page.
class SettingsBackupScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int kFirstReportYear = 2024;
    static constexpr int kLastReportYear = 2027;

    explicit SettingsBackupScreen(SettingsBackupServices services, QWidget* parent = nullptr);

    // "Sessiz", "Titreşim" or "Sesli".
    static QString modeWord(NotificationAlertMode mode);
    // "Açık Tema • Kurumsal Arduvaz / Lacivert • Renkli Sabit Alanlar"
    QString appearanceSubtitle() const;

    SettingsCloudCard* cloudCard() const { return m_cloud; }
    SettingsSecurityCard* securityCard() const { return m_security; }
    SettingsCalendarCard* calendarCard() const { return m_calendar; }
    QPushButton* updateButton() const { return m_update; }
    QComboBox* yearBox() const { return m_year; }
    QPushButton* excelButton() const { return m_excel; }
    QPushButton* csvButton() const { return m_csv; }
    QPushButton* modeButton(NotificationAlertMode mode) const;
    int reportYear() const { return m_reportYear; }
    NotificationAlertMode shownAlertMode() const;

    // The pages opened on top of this one.
    QWidget* openAppearance();
    QWidget* openHelp();
    QWidget* openCategories();
    QWidget* openArchive();
    QDialog* openPrivacyStatement();
    BottomSheet* openBackupSheet();
    BottomSheet* openRestoreSheet();

    // The actions; each shows its outcome as a message on this page while it is open.
    enum class BackupMessage { sheet, card };
    void localBackup(BackupMessage message);
    QCoro::Task<> cloudBackup();
    QCoro::Task<> localAndCloudBackup();
    QCoro::Task<> cloudRestore();
    // From the restore sheet (push only when logged in) or the backup card (push always).
    QCoro::Task<> localRestore(BackupMessage message);
    void chooseAlertMode(NotificationAlertMode mode);
    QCoro::Task<> sendTestNotification();
    QCoro::Task<> setRemindWhileClosed(bool enabled);
    QCoro::Task<> wipeAllData();
    using ReportKind = BackupController::ReportKind;
    QCoro::Task<> writeReport(ReportKind kind);
    void setReportYear(int year);

private:
    QWidget* buildHeader();
    QWidget* buildTransferCard(QWidget* parent);
    QWidget* buildNotificationCard(QWidget* parent);
    QWidget* buildResetCard(QWidget* parent);
    QWidget* buildBackupCard(QWidget* parent);
    QWidget* buildReportCard(QWidget* parent);
    QWidget* buildInfoCard(QWidget* parent);
    void refreshAppearance();
    void refreshReportButtons();
    void showAlertMode(NotificationAlertMode mode);
    void pushScreen(QWidget* screen);

    SettingsBackupServices m_services;
    BackupController m_transfer;
    int m_reportYear;
    QPushButton* m_appearance = nullptr;
    SettingsCloudCard* m_cloud = nullptr;
    SettingsSecurityCard* m_security = nullptr;
    SettingsCalendarCard* m_calendar = nullptr;
    QPushButton* m_update = nullptr;
    QList<QPushButton*> m_modeButtons;
    QComboBox* m_year = nullptr;
    QPushButton* m_excel = nullptr;
    QPushButton* m_csv = nullptr;
    bool m_reportRunning = false;
};
