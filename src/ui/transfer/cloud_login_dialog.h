#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QTimer>

class PaymentRepository;
class QLineEdit;
class QPushButton;
class SyncService;
class TessarCloudAuthService;

// Logs in to the cloud account and runs the first sync, so that the phone's data and ours meet.
// Opened window-modal with open(); deletes itself when closed. Messages appear on the parent
// (the main screen) so that they stay readable under the dialog.
class CloudLoginDialog : public QDialog {
    Q_OBJECT

public:
    CloudLoginDialog(TessarCloudAuthService& auth, SyncService& sync, PaymentRepository& repository,
                     QWidget* parent = nullptr);

    // Opens the dialog over `context`. The e-mail field holds the account's e-mail when one is
    // known and is empty otherwise: the maker's address is no user's login.
    static CloudLoginDialog* showCloudLoginDialog(QWidget* context, TessarCloudAuthService& auth,
                                                  SyncService& sync, PaymentRepository& repository);

    // "GİRİŞ YAP VE EŞİTLE": login, first sync, reload; closes on success.
    QCoro::Task<> logIn();

    bool isBusy() const { return m_busy; }
    bool isSpinnerShown() const { return m_spinnerTimer.isActive(); }
    QLineEdit* emailField() const { return m_email; }
    QLineEdit* passwordField() const { return m_password; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* loginButton() const { return m_login; }

public Q_SLOTS:
    // Ignored while a login runs: its outcome must reach the dialog.
    void reject() override;

private:
    void setBusy(bool busy);
    void showMessage(const QString& text, bool failure);
    void drawSpinnerFrame();

    TessarCloudAuthService& m_auth;
    SyncService& m_sync;
    PaymentRepository& m_repository;
    bool m_busy = false;
    int m_spinnerAngle = 0;
    QTimer m_spinnerTimer;
    QLineEdit* m_email;
    QLineEdit* m_password;
    QPushButton* m_cancel;
    QPushButton* m_login;
};
