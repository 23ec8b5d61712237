#pragma once

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>

class AuthService;
class QGridLayout;
class QLabel;
class QTimer;

// The lock screen: four-digit PIN on a keypad (or typed), biometrics, lockout countdown.
// Calls onAuthenticated once, when the user got in; the screen offers no other way out.
// Colours and text sizes come from the theme (roles and palette), so it follows the light
// and dark themes and the font scale.
class AuthScreen final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPinLength = 4;

    AuthScreen(AuthService& auth, std::function<void()> onAuthenticated, QWidget* parent = nullptr);
    ~AuthScreen() override;

    int enteredDigitCount() const { return int(m_digits.size()); }
    bool isErrorShown() const { return m_errorShown; }
    int lockoutSeconds() const { return m_lockoutSeconds; }
    bool isBiometricRunning() const { return m_biometricRunning; }

    void enterDigit(int digit);
    void removeLastDigit();
    // From the fingerprint button, and once on opening.
    void tryBiometrics();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> runBiometrics();
    void startCountdown(int seconds);
    void onCountdownTick();
    void succeed();
    void refresh();
    QWidget* buildKeypad();

    AuthService& m_auth;
    std::function<void()> m_onAuthenticated;

    QString m_digits;
    bool m_errorShown = false;
    int m_lockoutSeconds = 0;
    bool m_biometricRunning = false;
    bool m_authenticated = false;

    QTimer* m_countdown = nullptr;
    QLabel* m_lockIcon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_message = nullptr;
    QWidget* m_lockoutBox = nullptr;
    QLabel* m_lockoutText = nullptr;
    QWidget* m_dots = nullptr;
    QLabel* m_biometricHint = nullptr;
    QWidget* m_keypad = nullptr;
};
