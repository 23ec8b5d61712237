#pragma once

#include <QCoroTask>
#include <QWidget>

class BusySpinner;
class PaymentRepository;
class SyncService;
class TessarCloudAuthService;
class ToggleSwitch;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The cloud account block of the settings page, in three states: logged out with the panel
// hidden (one small text button), logged out with the login panel, logged in with the account,
// auto-sync switch and the sync button. Follows the account and the sync service as they change.
class SettingsCloudCard : public QWidget {
    Q_OBJECT

public:
    SettingsCloudCard(TessarCloudAuthService& auth, SyncService& sync,
                      PaymentRepository& repository, QWidget* parent = nullptr);

    // "Boşta", "Eşitleniyor...", ... : the sync status while logged in, else idle.
    QString badgeText() const;
    bool panelShown() const { return m_panelShown; }
    void setPanelShown(bool shown);

    QPushButton* showPanelButton() const { return m_showPanel; }
    QFrame* accountCard() const { return m_card; }
    QWidget* loggedInBox() const { return m_account; }
    QWidget* loginPanel() const { return m_loginPanel; }
    QLineEdit* emailField() const { return m_email; }
    QLineEdit* passwordField() const { return m_password; }
    QPushButton* connectButton() const { return m_connect; }
    // "Gelişmiş: sunucu adresi": the cloud server address, applied when connecting.
    QPushButton* serverToggle() const { return m_serverToggle; }
    QLineEdit* serverField() const { return m_server; }
    QPushButton* logoutButton() const { return m_logout; }
    QPushButton* syncButton() const { return m_sync; }
    ToggleSwitch* autoSyncSwitch() const { return m_autoSync; }
    QString lastSyncText() const;

    // "YÖNETİCİ OLARAK BAĞLAN", "Çıkış", "ŞİMDİ SENKRONİZE ET".
    QCoro::Task<> logIn();
    QCoro::Task<> logOut();
    QCoro::Task<> syncNow();

private:
    void refresh();
    // Applies the address in the server field; false (with a message) when it is refused.
    bool applyServerAddress();
    void setConnecting(bool connecting);
    void reloadRepository();

    TessarCloudAuthService& m_authService;
    SyncService& m_syncService;
    PaymentRepository& m_repository;
    bool m_panelShown = false;
    bool m_connecting = false;

    QPushButton* m_showPanel;
    QFrame* m_card;
    QLabel* m_badge;
    QWidget* m_account;
    QLabel* m_name;
    QLabel* m_accountEmail;
    QLabel* m_credentialNotice;
    QPushButton* m_logout;
    ToggleSwitch* m_autoSync;
    QLabel* m_lastSync;
    QPushButton* m_sync;
    BusySpinner* m_syncSpinner;
    QWidget* m_loginPanel;
    QLineEdit* m_email;
    QLineEdit* m_password;
    QPushButton* m_serverToggle;
    QWidget* m_serverBox;
    QLineEdit* m_server;
    QLabel* m_serverNote;
    QLabel* m_bridge;
    QPushButton* m_connect;
    BusySpinner* m_connectSpinner;
};
