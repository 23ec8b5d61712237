#pragma once

#include <QFrame>

class AuthService;
class QComboBox;
class QPushButton;
class SwitchRow;

// "Güvenlik ve Giriş Kilidi": the PIN lock switch and, while the lock is on, PIN change and
// reset, the biometric option and the lock delay. The switch moves only through the reload
// after a dialog succeeded; a cancelled dialog leaves it as it was.
class SettingsSecurityCard : public QFrame {
    Q_OBJECT

public:
    explicit SettingsSecurityCard(AuthService& auth, QWidget* parent = nullptr);

    // The seven delays in the order offered: 0, 1, 3, 5, 10, 15 and -1 (never).
    static const QList<QPair<int, QString>>& lockDelays();

    // Reads the lock values again and shows them.
    void reload();

    SwitchRow* lockSwitch() const { return m_lock; }
    SwitchRow* biometricSwitch() const { return m_biometric; }
    QComboBox* delayBox() const { return m_delay; }
    QPushButton* changeButton() const { return m_change; }
    QPushButton* resetButton() const { return m_reset; }
    bool lockOptionsShown() const;

    // The dialogs, opened window-modal; the lock values are reloaded when they close.
    QDialog* openSetPin();
    QDialog* openChangePin();
    QDialog* openConfirmPin();

private:
    AuthService& m_auth;
    SwitchRow* m_lock;
    QWidget* m_lockOptions;
    QPushButton* m_change;
    QPushButton* m_reset;
    SwitchRow* m_biometric;
    QComboBox* m_delay;
};
