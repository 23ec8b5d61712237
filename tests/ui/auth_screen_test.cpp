/*
 * Drives the PIN and biometric lock screen through its keypad buttons, key events and countdown
 * timer. Behind it sit a real auth service on in-memory settings, a fake biometric checker and a
 * clock that only the tests advance. The callback given to the screen counts successful entries,
 * so each test can check that unlocking calls back once or not at all. Lockout tests seed the
 * failed-attempt count, fire the countdown timer by hand and move the clock separately, because
 * the screen's countdown and the service's lockout run apart.
 */
#include "core/config/setting_keys.h"
#include "ui/lock/auth_screen.h"

#include "core/utils/settings_store.h"
#include "services/auth_service.h"
#include "support/clock_fixture.h"
#include "support/fake_biometric_authenticator.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kPrompt = QStringLiteral("Lütfen 4 haneli PIN kodunuzu girin");
const QString kWrongPin = QStringLiteral("Hatalı PIN kodu, tekrar deneyin");

// Builds the lockout message the screen shows for a given number of seconds left.
QString lockoutText(int seconds) {
    return QStringLiteral("Çok fazla hatalı giriş yapıldı!\nLütfen %1 saniye bekleyin.")
        .arg(seconds);
}

class AuthScreenTest : public ::testing::Test {
protected:
    void SetUp() override { auth.setPinCode(QStringLiteral("1234")); }

    // Each call builds a new screen. processEvents runs the work the screen queues on opening,
    // such as the first biometric try, so a test sees its result as soon as open returns.
    AuthScreen& open() {
        screen = std::make_unique<AuthScreen>(auth, [this] { ++authenticatedCount; });
        screen->resize(420, 760);
        screen->show();
        QCoreApplication::processEvents(); // the queued opening work
        return *screen;
    }

    // On a missing key, ASSERT_NE returns only from this helper. The calling test carries on with
    // the failure recorded.
    void click(const QString& name) {
        auto* key = screen->findChild<QAbstractButton*>(name);
        ASSERT_NE(key, nullptr) << name.toStdString();
        key->click(); // a disabled key ignores it, as it ignores the mouse
    }
    void typeOnKeypad(const QString& digits) {
        for (QChar digit : digits)
            click(QStringLiteral("key_") + digit);
    }

    // Reads the lockout label while the lockout box is visible and the normal message label
    // otherwise, so tests compare the text the user would see.
    QString message() const {
        auto* box = screen->findChild<QWidget*>(QStringLiteral("lockoutBox"));
        if (box->isVisible())
            return screen->findChild<QLabel*>(QStringLiteral("lockoutLabel"))->text();
        return screen->findChild<QLabel*>(QStringLiteral("messageLabel"))->text();
    }

    // Digit keys carry their character as event text; other keys carry none.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers,
                        key >= Qt::Key_0 && key <= Qt::Key_9 ? QString(QChar(key)) : QString());
        QCoreApplication::sendEvent(screen.get(), &event);
    }

    // tick fires the timer's timeout directly, so a test steps the one-second countdown without
    // waiting.
    QTimer* countdown() const { return screen->findChild<QTimer*>(QStringLiteral("lockoutTimer")); }
    void tick() { QMetaObject::invokeMethod(countdown(), "timeout"); }

    // Drives the service's lockout; it moves only when a test advances it.
    ScopedClock clock{DateTime::local(2025, 3, 5, 10, 0, 0)};
    MemorySettingsStore settings;
    FakeBiometricAuthenticator biometrics;
    // Built after settings and biometrics, which it takes in its constructor. screen is declared
    // last, so it is destroyed first, before the service it was given.
    AuthService auth{settings, biometrics};
    int authenticatedCount = 0;
    std::unique_ptr<AuthScreen> screen;
};

TEST_F(AuthScreenTest, FourthDigitChecksAtOnce) {
    open();
    EXPECT_EQ(message(), kPrompt);
    typeOnKeypad(QStringLiteral("123"));
    EXPECT_EQ(screen->enteredDigitCount(), 3);
    EXPECT_EQ(authenticatedCount, 0);
    // The fourth digit checks the PIN at once; there is no confirm key.
    typeOnKeypad(QStringLiteral("4"));
    EXPECT_EQ(authenticatedCount, 1);
}

TEST_F(AuthScreenTest, WrongPinClearsTheDotsAndShowsTheErrorUntilTheNextKey) {
    open();
    typeOnKeypad(QStringLiteral("1235"));
    EXPECT_EQ(authenticatedCount, 0);
    EXPECT_EQ(screen->enteredDigitCount(), 0);
    EXPECT_TRUE(screen->isErrorShown());
    EXPECT_EQ(message(), kWrongPin);

    typeOnKeypad(QStringLiteral("1"));
    EXPECT_FALSE(screen->isErrorShown());
    EXPECT_EQ(message(), kPrompt);
    EXPECT_EQ(screen->enteredDigitCount(), 1);

    // Backspace also leaves the error state, and does nothing on empty input.
    typeOnKeypad(QStringLiteral("999"));
    EXPECT_TRUE(screen->isErrorShown());
    click(QStringLiteral("backspaceKey"));
    EXPECT_EQ(screen->enteredDigitCount(), 0);
    EXPECT_EQ(message(), kWrongPin);
    typeOnKeypad(QStringLiteral("12"));
    click(QStringLiteral("backspaceKey"));
    EXPECT_EQ(screen->enteredDigitCount(), 1);
    EXPECT_EQ(message(), kPrompt);
}

TEST_F(AuthScreenTest, TypedDigitsAndBackspaceWork) {
    open();
    // 1, 9, backspace, 2 and keypad 3 leave 123; the letter below adds nothing.
    press(Qt::Key_1);
    press(Qt::Key_9);
    press(Qt::Key_Backspace);
    press(Qt::Key_2);
    press(Qt::Key_3, Qt::KeypadModifier);
    press(Qt::Key_A); // not a digit
    EXPECT_EQ(screen->enteredDigitCount(), 3);
    press(Qt::Key_4);
    EXPECT_EQ(authenticatedCount, 1);
}

TEST_F(AuthScreenTest, FifthWrongPinCountsDownFromThirtyWithAnInertKeypad) {
    // Four earlier failures are stored, so the wrong PIN typed below is the fifth and starts a 30
    // second lockout.
    settings.setInt(SettingKeys::failedPinAttempts.key(), 4);
    open();
    typeOnKeypad(QStringLiteral("12"));
    typeOnKeypad(QStringLiteral("00"));
    EXPECT_EQ(screen->lockoutSeconds(), 30);
    EXPECT_EQ(message(), lockoutText(30));
    EXPECT_EQ(screen->enteredDigitCount(), 0);
    ASSERT_TRUE(countdown()->isActive());
    EXPECT_EQ(countdown()->interval(), 1000);

    // While the lockout runs, keypad clicks, typed keys and a direct enterDigit call all add
    // nothing.
    typeOnKeypad(QStringLiteral("1234"));
    press(Qt::Key_1);
    press(Qt::Key_Backspace);
    screen->enterDigit(1);
    EXPECT_EQ(screen->enteredDigitCount(), 0);
    EXPECT_EQ(authenticatedCount, 0);

    // Each tick lowers the shown seconds by one, from 29 down to 1. The thirtieth tick stops the
    // timer and brings the prompt back.
    for (int shown = 29; shown >= 1; --shown) {
        tick();
        ASSERT_EQ(message(), lockoutText(shown));
    }
    tick();
    EXPECT_EQ(screen->lockoutSeconds(), 0);
    EXPECT_FALSE(countdown()->isActive());
    EXPECT_EQ(message(), kPrompt);

    // The screen counts on its own; the lockout itself ends with the clock.
    clock.advanceSecs(30);
    typeOnKeypad(QStringLiteral("1234"));
    EXPECT_EQ(authenticatedCount, 1);
}

TEST_F(AuthScreenTest, RefusalDuringARunningLockoutRestartsTheCountdownWithWhatIsLeft) {
    settings.setInt(SettingKeys::failedPinAttempts.key(), 4);
    open();
    typeOnKeypad(QStringLiteral("0000"));
    // The countdown on screen ends early (say the machine slept); the service still refuses.
    for (int i = 0; i < 30; ++i)
        tick();
    // 12 of the service's 30 seconds have passed, so its refusal restarts the screen's countdown
    // at 30 − 12 = 18.
    clock.advanceSecs(12);
    typeOnKeypad(QStringLiteral("1234"));
    EXPECT_EQ(authenticatedCount, 0);
    EXPECT_EQ(screen->lockoutSeconds(), 18);
    EXPECT_EQ(message(), lockoutText(18));
}

TEST_F(AuthScreenTest, OpeningDuringALockoutShowsWhatIsLeftAndSkipsBiometrics) {
    auth.setBiometricEnabled(true);
    biometrics.canCheck = true;
    biometrics.verifies = true;
    // Five wrong PINs sent straight to the service lock it. 18 seconds later, 30 − 18 = 12 remain
    // when the screen opens.
    for (int i = 0; i < 5; ++i)
        auth.verifyPinCode(QStringLiteral("0000"));
    clock.advanceSecs(18);

    open();
    EXPECT_EQ(screen->lockoutSeconds(), 12);
    EXPECT_EQ(message(), lockoutText(12));
    EXPECT_TRUE(biometrics.reasons.isEmpty());
    // While locked, the fingerprint key starts no check either.
    click(QStringLiteral("fingerprintKey"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(biometrics.reasons.isEmpty());

    // The end of the countdown does not try biometrics either; the fingerprint key does.
    for (int i = 0; i < 12; ++i)
        tick();
    QCoreApplication::processEvents();
    EXPECT_TRUE(biometrics.reasons.isEmpty());
    click(QStringLiteral("fingerprintKey"));
    QCoreApplication::processEvents();
    EXPECT_EQ(biometrics.reasons.size(), 1);
    EXPECT_EQ(authenticatedCount, 1);
}

TEST_F(AuthScreenTest, OpeningTriesBiometricsOnceWhenEnabled) {
    auth.setBiometricEnabled(true);
    biometrics.canCheck = true;
    biometrics.verifies = true;
    open();
    // Exactly one check is made with the service's reason, and its success calls back.
    EXPECT_EQ(biometrics.reasons, QStringList{AuthService::biometricReason()});
    EXPECT_EQ(authenticatedCount, 1);
    // Once in, a PIN does not call back a second time.
    typeOnKeypad(QStringLiteral("1234"));
    EXPECT_EQ(authenticatedCount, 1);
}

TEST_F(AuthScreenTest, BiometricFailureLeavesThePinEntryAndTheKeyRetries) {
    auth.setBiometricEnabled(true);
    biometrics.canCheck = true;
    // verifies is left unset, so this first check fails and the PIN prompt stays up.
    open();
    EXPECT_EQ(biometrics.reasons.size(), 1);
    EXPECT_EQ(authenticatedCount, 0);
    EXPECT_FALSE(screen->isBiometricRunning());
    EXPECT_EQ(message(), kPrompt);

    biometrics.verifies = true;
    click(QStringLiteral("fingerprintKey"));
    QCoreApplication::processEvents();
    EXPECT_EQ(biometrics.reasons.size(), 2);
    EXPECT_EQ(authenticatedCount, 1);
}

TEST_F(AuthScreenTest, PinWhileBiometricsRunCancelsThemAndCallsBackOnce) {
    auth.setBiometricEnabled(true);
    biometrics.canCheck = true;
    // hold keeps the fake's check pending, so it is still running when open returns.
    biometrics.hold = true;
    open();
    ASSERT_TRUE(screen->isBiometricRunning());
    EXPECT_FALSE(screen->findChild<QLabel*>(QStringLiteral("biometricHint"))->isHidden());
    click(QStringLiteral("fingerprintKey")); // no second check while one runs
    EXPECT_EQ(biometrics.reasons.size(), 1);

    biometrics.verifies = true; // a late success must not call back again
    // The correct PIN unlocks and cancels the pending check. The check's late success must not add
    // a second callback.
    typeOnKeypad(QStringLiteral("1234"));
    EXPECT_EQ(authenticatedCount, 1);
    EXPECT_EQ(biometrics.cancelCount, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(authenticatedCount, 1);
}

TEST_F(AuthScreenTest, ClosingDuringABiometricCheckCancelsIt) {
    auth.setBiometricEnabled(true);
    biometrics.canCheck = true;
    biometrics.hold = true;
    open();
    // Destroying the screen while the check is pending cancels it, and the check's later end does
    // not call back.
    screen.reset();
    EXPECT_EQ(biometrics.cancelCount, 1);
    QCoreApplication::processEvents(); // the check ends after the screen is gone
    EXPECT_EQ(authenticatedCount, 0);
}

TEST_F(AuthScreenTest, WithBiometricsOffTheFingerprintKeyDoesNothing) {
    // Biometrics are never enabled on the service here, so no check runs even though the device
    // could verify.
    biometrics.canCheck = true;
    biometrics.verifies = true;
    open();
    click(QStringLiteral("fingerprintKey"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(biometrics.reasons.isEmpty());
    EXPECT_EQ(authenticatedCount, 0);
}

} // namespace
