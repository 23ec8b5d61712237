#pragma once

#include <QDialog>

class AuthService;
class QLineEdit;
class QPushButton;

// The three PIN dialogs of the security card, over AuthService. Each closes itself only when
// its action succeeded (accepted) or on "İptal" (rejected).
namespace PinDialogs {

// Exactly four digits.
bool isValidPin(const QString& pin);

} // namespace PinDialogs

// "4 Haneli PIN Kodu Belirleyin": turns the lock on with a new PIN.
class SetPinDialog : public QDialog {
    Q_OBJECT

public:
    SetPinDialog(AuthService& auth, QWidget* parent = nullptr);
    QLineEdit* pinField() const { return m_pin; }
    // "Kaydet": only with four digits.
    void save();

private:
    AuthService& m_auth;
    QLineEdit* m_pin;
};

// "PIN Kodunu Değiştir": a wrong old PIN keeps the dialog open and counts as a failed attempt.
class ChangePinDialog : public QDialog {
    Q_OBJECT

public:
    ChangePinDialog(AuthService& auth, QWidget* parent = nullptr);
    QLineEdit* oldPinField() const { return m_old; }
    QLineEdit* newPinField() const { return m_new; }
    // "Değiştir": only with a four-digit new PIN.
    void change();

private:
    AuthService& m_auth;
    QLineEdit* m_old;
    QLineEdit* m_new;
};

// "Mevcut PIN Kodunuzu Girin": the right PIN turns the lock off (turning the switch off and
// "PIN Sıfırla" both lead here).
class ConfirmPinDialog : public QDialog {
    Q_OBJECT

public:
    ConfirmPinDialog(AuthService& auth, QWidget* parent = nullptr);
    QLineEdit* pinField() const { return m_pin; }
    QPushButton* confirmButton() const { return m_confirm; }
    // "Doğrula ve Kapat".
    void confirm();

private:
    AuthService& m_auth;
    QLineEdit* m_pin;
    QPushButton* m_confirm;
};
