/*
 * Tests how `ReminderTimerService` chooses between a systemd user timer, here faked, and an
 * autostart entry written to a temporary directory, and how it keeps the user's on/off choice in
 * settings. `setUpOnFirstStart` enables whatever mechanism is available unless the user has
 * switched it off. `setEnabled` answers `nullopt` on success or a message on failure.
 */
#include "core/utils/diagnostic_log.h"
#include "core/utils/settings_store.h"
#include "platform/linux/autostart_reminder_timer.h"
#include "services/reminder_timer_service.h"

#include <QCoroTask>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Stands in for the systemd user manager, which does not run in the test environment.
class FakeTimer final : public ReminderTimer {
public:
    QCoro::Task<bool> isAvailable() override { co_return available; }
    QCoro::Task<bool> isEnabled() override { co_return enabled; }
    // Throws before changing `enabled`, so a refused call leaves the fake's state as it was.
    QCoro::Task<> setEnabled(bool on) override {
        if (refuse)
            throw std::runtime_error("Access denied");
        enabled = on;
        co_return;
    }
    bool available = true;
    bool enabled = false;
    bool refuse = false;
};

class ReminderTimerServiceTest : public ::testing::Test {
protected:
    ReminderTimerServiceTest() {
        setDiagnosticSink([this](const QString& line) { diagnostics.append(line); });
    }
    ~ReminderTimerServiceTest() override { setDiagnosticSink(nullptr); }

    QTemporaryDir autostartDir;
    MemorySettingsStore settings;
    FakeTimer systemd;
    AutostartReminderTimer autostart{autostartDir.path()};
    // Built after the directory, the settings and both timers, which it takes by reference or
    // pointer.
    ReminderTimerService service{settings, &systemd, &autostart};
    QStringList diagnostics;
};

TEST_F(ReminderTimerServiceTest, FirstStartEnablesTheTimerOnceAndRespectsTheSwitch) {
    QCoro::waitFor(service.setUpOnFirstStart());
    EXPECT_TRUE(systemd.enabled);
    EXPECT_FALSE(QFile::exists(autostart.entryPath()));
    EXPECT_EQ(QCoro::waitFor(service.activeMechanism()),
              ReminderTimerService::Mechanism::systemdTimer);

    // Turned off by the user: a later start does not turn it on again.
    EXPECT_EQ(QCoro::waitFor(service.setEnabled(false)), std::nullopt);
    EXPECT_FALSE(systemd.enabled);
    EXPECT_FALSE(service.isEnabled());
    QCoro::waitFor(service.setUpOnFirstStart());
    EXPECT_FALSE(systemd.enabled);
    EXPECT_EQ(QCoro::waitFor(service.activeMechanism()), ReminderTimerService::Mechanism::none);
}

TEST_F(ReminderTimerServiceTest, WithoutASystemdUserSessionAnAutostartEntryRunsThePass) {
    // With no systemd session, setup falls back to writing a desktop entry that runs the reminder
    // pass.
    systemd.available = false;
    QCoro::waitFor(service.setUpOnFirstStart());

    QFile entry(autostart.entryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=kavrel --remind\nTryExec=kavrel\n")));
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_EQ(QCoro::waitFor(service.activeMechanism()),
              ReminderTimerService::Mechanism::autostart);

    // Once the timer can run, turning the switch on again moves the pass to it.
    systemd.available = true;
    // Switching on again while the timer is available enables the timer and removes the autostart
    // entry, so the pass does not run twice.
    EXPECT_EQ(QCoro::waitFor(service.setEnabled(true)), std::nullopt);
    EXPECT_TRUE(systemd.enabled);
    EXPECT_FALSE(QFile::exists(autostart.entryPath()));

    EXPECT_EQ(QCoro::waitFor(service.setEnabled(false)), std::nullopt);
    EXPECT_FALSE(systemd.enabled);
}

TEST_F(ReminderTimerServiceTest, ARefusalIsReportedAndFirstStartTriesAgainLater) {
    systemd.refuse = true;
    // The refusal is logged once as a diagnostic and does not turn the user's switch off, so a
    // later setup tries again.
    QCoro::waitFor(service.setUpOnFirstStart());
    EXPECT_FALSE(systemd.enabled);
    ASSERT_EQ(diagnostics.size(), 1);
    EXPECT_EQ(diagnostics[0], QStringLiteral("Reminder timer error: Access denied"));
    EXPECT_TRUE(service.isEnabled()); // the user's choice stays on

    systemd.refuse = false;
    QCoro::waitFor(service.setUpOnFirstStart());
    EXPECT_TRUE(systemd.enabled);

    // Neither way available: the switch answers why.
    systemd.available = false;
    // No systemd timer and no autostart helper: enabling fails and returns the reason as text.
    ReminderTimerService nothing(settings, &systemd, nullptr);
    const auto failure = QCoro::waitFor(nothing.setEnabled(true));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->contains(QStringLiteral("program açıkken")));
}

} // namespace
