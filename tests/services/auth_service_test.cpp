/*
 * Tests AuthService against an in-memory settings store, a fake biometric authenticator and a
 * frozen clock. The service keeps its PIN, failure count, lockout time, delay and background time
 * in settings under the SettingKeys keys. Tests therefore seed or inspect those keys directly, and
 * they stand for a restart by building a second service over the same store. Time moves only
 * through advanceMillis, which drives both the 30-second lockout after five failures and the
 * lock-on-resume delay.
 */
#include "core/config/setting_keys.h"
#include "services/auth_service.h"

#include "core/utils/settings_store.h"
#include "support/clock_fixture.h"
#include "support/fake_biometric_authenticator.h"

#include <gtest/gtest.h>

namespace {

// Keys come from SettingKeys, so the tests touch the same entries the service reads and writes.
const QString kRequired = SettingKeys::securityRequired.key();
const QString kHash = SettingKeys::pinCodeHash.key();
const QString kPlain = SettingKeys::legacyPinCode.key();
const QString kAttempts = SettingKeys::failedPinAttempts.key();
const QString kLockoutUntil = SettingKeys::lockoutUntil.key();
const QString kBiometric = SettingKeys::biometricEnabled.key();
const QString kTimeout = SettingKeys::lockTimeoutMinutes.key();
const QString kBackground = SettingKeys::lastBackgroundTime.key();

class AuthServiceTest : public ::testing::Test {
protected:
    // Stored lockout and background times are in epoch milliseconds. This converts the frozen
    // clock's microseconds to match.
    qint64 nowMillis() const { return Clock::nowUtc().toEpochMicros() / 1000; }
    void advanceMillis(qint64 millis) { clock.set(Clock::now().addMicros(millis * 1000)); }
    // Each "0000" must be refused, and each refusal adds one to the stored failure count.
    void failTimes(int times) {
        for (int i = 0; i < times; ++i)
            ASSERT_FALSE(auth.verifyPinCode(QStringLiteral("0000")));
    }

    // The clock is frozen for the fixture's life; nothing moves unless a test calls advanceMillis.
    ScopedClock clock{DateTime::local(2025, 3, 5, 10, 0, 0)};
    MemorySettingsStore settings;
    FakeBiometricAuthenticator biometrics;
    // Declared last, so the settings and biometrics it is built over already exist.
    AuthService auth{settings, biometrics};
};

// The expected digest is fixed, so any change to the default salt or the hashing format breaks it.
// A salt passed to the constructor must give a different hash of the same PIN.
TEST_F(AuthServiceTest, HashIsSha256OfSaltColonPinInLowercaseHex) {
    // Stored hashes of earlier versions must keep verifying: the default salt and the format.
    EXPECT_EQ(auth.hashPin(QStringLiteral("1234")),
              QStringLiteral("030bf6218709a513af20beacc32b530c65df34ade9f9cf1619f94b054a593318"));
    AuthService other(settings, biometrics, QStringLiteral("another salt"));
    EXPECT_NE(other.hashPin(QStringLiteral("1234")), auth.hashPin(QStringLiteral("1234")));
}

TEST_F(AuthServiceTest, LockIsOnOnlyWithTheSwitchAndAStoredPin) {
    struct Case {
        const char* name;
        std::optional<bool> required;
        QString hash;
        QString plain;
        bool expected;
    };
    // The lock needs a true switch plus a stored hash or plain PIN. An absent switch counts as off
    // even with a PIN.
    const Case cases[] = {
        {"nothing stored", std::nullopt, {}, {}, false},
        {"switch on, no PIN", true, {}, {}, false},
        {"switch on, hash", true, QStringLiteral("ab"), {}, true},
        {"switch on, plain PIN", true, {}, QStringLiteral("1234"), true},
        {"switch off, hash", false, QStringLiteral("ab"), {}, false},
        {"switch absent, plain PIN", std::nullopt, {}, QStringLiteral("1234"), false},
    };
    for (const Case& c : cases) {
        // A fresh store per case keeps cases apart. Empty hash and plain strings are written, so
        // an empty value must count as no PIN.
        MemorySettingsStore store;
        if (c.required)
            store.setBool(kRequired, *c.required);
        store.setString(kHash, c.hash);
        store.setString(kPlain, c.plain);
        AuthService service(store, biometrics);
        EXPECT_EQ(service.isSecurityRequired(), c.expected) << c.name;
    }
}

// Starts from two stored failures. The wrong PIN raises the count to 3 and keeps the plain PIN.
// The right one deletes it, stores its hash, resets the count and keeps the lock on.
TEST_F(AuthServiceTest, PlainTextPinIsAcceptedOnceAndReplacedByItsHash) {
    settings.setBool(kRequired, true);
    settings.setString(kPlain, QStringLiteral("4321"));
    settings.setInt(kAttempts, 2);

    EXPECT_FALSE(auth.verifyPinCode(QStringLiteral("1234")));
    EXPECT_EQ(settings.getInt(kAttempts), 3);
    EXPECT_TRUE(settings.contains(kPlain));

    EXPECT_TRUE(auth.verifyPinCode(QStringLiteral("4321")));
    EXPECT_FALSE(settings.contains(kPlain));
    EXPECT_EQ(settings.getString(kHash), auth.hashPin(QStringLiteral("4321")));
    EXPECT_EQ(settings.getInt(kAttempts), 0);
    EXPECT_TRUE(auth.isSecurityRequired());
    EXPECT_TRUE(auth.verifyPinCode(QStringLiteral("4321"))); // now through the hash
}

TEST_F(AuthServiceTest, FifthFailureLocksOutForThirtySecondsStoredAsAbsoluteTime) {
    auth.setPinCode(QStringLiteral("1234"));
    failTimes(4);
    EXPECT_EQ(auth.getRemainingLockoutSeconds(), 0);
    EXPECT_FALSE(settings.contains(kLockoutUntil));

    failTimes(1);
    // The lockout is stored as an absolute time, 30 000 ms after the fifth failure, not as a
    // remaining duration.
    EXPECT_EQ(settings.getInt(kLockoutUntil), nowMillis() + 30'000);
    EXPECT_EQ(auth.getRemainingLockoutSeconds(), 30);

    // The right PIN during the lockout is refused and not counted.
    advanceMillis(10'000);
    EXPECT_FALSE(auth.verifyPinCode(QStringLiteral("1234")));
    // The refused PIN during the lockout leaves the count at 5.
    EXPECT_EQ(settings.getInt(kAttempts), 5);

    // A restart keeps the lockout.
    AuthService restarted(settings, biometrics);
    // 10 of 30 seconds have passed. A new service over the same settings reports 20, reading only
    // the stored time.
    EXPECT_EQ(restarted.getRemainingLockoutSeconds(), 20);

    // After 29.8 s, 200 ms remain and count as one second; at 30 s the answer is 0.
    advanceMillis(19'800);
    EXPECT_EQ(auth.getRemainingLockoutSeconds(), 1); // 0.2 s left rounds up
    advanceMillis(200);
    EXPECT_EQ(auth.getRemainingLockoutSeconds(), 0);

    // The count was not reset: the next failure starts another 30 seconds at once.
    failTimes(1);
    // The count goes from 5 to 6 and is still five or more, so a fresh 30-second lockout starts at
    // once.
    EXPECT_EQ(settings.getInt(kAttempts), 6);
    EXPECT_EQ(auth.getRemainingLockoutSeconds(), 30);

    advanceMillis(30'000);
    // A correct PIN after the lockout resets the count and removes the stored lockout time.
    EXPECT_TRUE(auth.verifyPinCode(QStringLiteral("1234")));
    EXPECT_EQ(settings.getInt(kAttempts), 0);
    EXPECT_FALSE(settings.contains(kLockoutUntil));
}

TEST_F(AuthServiceTest, LockoutFarInTheFutureAfterTheClockWentBackIsCutToThirtySeconds) {
    auth.setPinCode(QStringLiteral("1234"));
    // A lockout an hour ahead stands for a clock that went back. The service reports at most 30
    // seconds, and after those 30 s the PIN verifies.
    settings.setInt(kLockoutUntil, nowMillis() + 3'600'000);
    EXPECT_EQ(auth.getRemainingLockoutSeconds(), 30);
    advanceMillis(30'000);
    EXPECT_TRUE(auth.verifyPinCode(QStringLiteral("1234")));
}

TEST_F(AuthServiceTest, ChangePinCodeNeedsTheOldPinAndCountsFailures) {
    auth.setPinCode(QStringLiteral("1234"));
    failTimes(4);
    // The wrong old PIN is the fifth failure and starts the lockout; during it even the right old
    // PIN is refused.
    EXPECT_FALSE(auth.changePinCode(QStringLiteral("9999"), QStringLiteral("5555")));
    EXPECT_EQ(auth.getRemainingLockoutSeconds(), 30);
    EXPECT_FALSE(auth.changePinCode(QStringLiteral("1234"), QStringLiteral("5555")));

    advanceMillis(30'000);
    // After the lockout the change succeeds and resets the count; from then on only the new PIN
    // verifies.
    EXPECT_TRUE(auth.changePinCode(QStringLiteral("1234"), QStringLiteral("5555")));
    EXPECT_EQ(settings.getInt(kAttempts), 0);
    EXPECT_FALSE(auth.verifyPinCode(QStringLiteral("1234")));
    EXPECT_TRUE(auth.verifyPinCode(QStringLiteral("5555")));
}

TEST_F(AuthServiceTest, SetPinCodeClearsLockoutAndTurnsTheLockOn) {
    // Starting from a plain PIN shows that setPinCode deletes it along with the count and lockout
    // left by five failures.
    settings.setString(kPlain, QStringLiteral("1111"));
    failTimes(5);
    auth.setPinCode(QStringLiteral("2222"));
    EXPECT_TRUE(auth.isSecurityRequired());
    EXPECT_FALSE(settings.contains(kPlain));
    EXPECT_FALSE(settings.contains(kLockoutUntil));
    EXPECT_EQ(settings.getInt(kAttempts), 0);
    EXPECT_TRUE(auth.verifyPinCode(QStringLiteral("2222")));
}

TEST_F(AuthServiceTest, DisableSecurityTurnsBiometricsOffAndKeepsTheDelay) {
    auth.setPinCode(QStringLiteral("1234"));
    auth.setBiometricEnabled(true);
    auth.setLockTimeoutMinutes(15);
    failTimes(5);

    // The PIN, count and lockout keys go and biometrics turns off, but the delay setting of 15
    // minutes stays.
    auth.disableSecurity();
    EXPECT_FALSE(auth.isSecurityRequired());
    EXPECT_FALSE(auth.isBiometricEnabled());
    EXPECT_EQ(auth.getLockTimeoutMinutes(), 15);
    for (const QString& key : {kHash, kPlain, kAttempts, kLockoutUntil})
        EXPECT_FALSE(settings.contains(key)) << key.toStdString();
    EXPECT_EQ(auth.getRemainingLockoutSeconds(), 0);
}

TEST_F(AuthServiceTest, LockOnResumeFollowsTheDelay) {
    struct Case {
        std::optional<int> delayMinutes;
        qint64 elapsedMillis;
        bool expected;
    };
    // A delay of 0 still waits 5 s (4.9 s stays open, 5 s locks). A delay of -1 never locks, even
    // after a day. No stored delay acts as 5 minutes.
    const Case cases[] = {
        {0, 4'900, false},
        {0, 5'000, true},
        {1, 59'000, false},
        {1, 60'000, true},
        {-1, 86'400'000, false},
        {std::nullopt, 299'999, false},
        {std::nullopt, 300'000, true},
    };
    auth.setPinCode(QStringLiteral("1234"));
    for (const Case& c : cases) {
        // A nullopt delay removes the key, so the default applies.
        if (c.delayMinutes)
            auth.setLockTimeoutMinutes(*c.delayMinutes);
        else
            settings.remove(kTimeout);
        // Each case records a new background time first, so the elapsed time is measured from here
        // and not from an earlier case.
        auth.recordBackgroundTimestamp();
        advanceMillis(c.elapsedMillis);
        EXPECT_EQ(auth.shouldLockOnResume(), c.expected)
            << "delay " << c.delayMinutes.value_or(5) << ", " << c.elapsedMillis << " ms";
        // Asking does not clear the stored time.
        EXPECT_EQ(auth.shouldLockOnResume(), c.expected);
    }
}

TEST_F(AuthServiceTest, NoLockOnResumeWithoutLockOrBackgroundTime) {
    auth.setLockTimeoutMinutes(0);
    auth.recordBackgroundTimestamp();
    // The stored background time equals the clock's epoch milliseconds. Without a PIN nothing
    // locks, even ten minutes past a zero delay.
    EXPECT_EQ(settings.getInt(kBackground), nowMillis());
    advanceMillis(600'000);
    EXPECT_FALSE(auth.shouldLockOnResume()); // no PIN set

    auth.setPinCode(QStringLiteral("1234"));
    settings.remove(kBackground);
    // With a PIN but no background time, resume does not lock.
    EXPECT_FALSE(auth.shouldLockOnResume());
}

TEST_F(AuthServiceTest, BiometricsAvailableWhenEitherQueryAgreesAndErrorsAnswerFalse) {
    struct Case {
        bool canCheck;
        bool supported;
        bool expected;
    };
    // Available when either canCheck or deviceSupported is true.
    for (const Case c : {Case{false, false, false}, Case{true, false, true},
                         Case{false, true, true}, Case{true, true, true}}) {
        biometrics.canCheck = c.canCheck;
        biometrics.deviceSupported = c.supported;
        EXPECT_EQ(QCoro::waitFor(auth.isBiometricAvailable()), c.expected);
    }
    // When the authenticator throws, both calls answer false. No prompt is shown, so no reason is
    // recorded even with verifies set.
    biometrics.throws = true;
    EXPECT_FALSE(QCoro::waitFor(auth.isBiometricAvailable()));
    biometrics.verifies = true;
    EXPECT_FALSE(QCoro::waitFor(auth.authenticateBiometric()));
    EXPECT_TRUE(biometrics.reasons.isEmpty());
}

TEST_F(AuthServiceTest, BiometricCheckAsksWithTheReasonTextOnlyWhenAvailable) {
    biometrics.verifies = true;
    // With both flags false biometrics is unavailable, so there is no prompt and the answer is
    // false even though verification would pass.
    EXPECT_FALSE(QCoro::waitFor(auth.authenticateBiometric()));
    EXPECT_TRUE(biometrics.reasons.isEmpty());

    biometrics.canCheck = true;
    // Once available, exactly one prompt with the reason text is recorded, and the result follows
    // verifies.
    EXPECT_TRUE(QCoro::waitFor(auth.authenticateBiometric()));
    EXPECT_EQ(biometrics.reasons,
              QStringList{QStringLiteral("Kavrel erişimi için kimliğinizi doğrulayın")});
    biometrics.verifies = false;
    EXPECT_FALSE(QCoro::waitFor(auth.authenticateBiometric()));
}

} // namespace
