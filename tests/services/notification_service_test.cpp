/*
 * Drives NotificationService against a RecordingNotifier and an in-memory settings store while
 * ScopedClock pins now to kNow, and awaits each coroutine with QCoro::waitFor. The notifier
 * records every show, schedule and cancel with its number, content and time, and can be told to
 * fail, delay or be unavailable; a diagnostic sink collects the service's error lines. Tests cover
 * how scheduled moments are moved or dropped, how the stored alert mode sets the silent flag, lazy
 * initialisation with retries, the order of calls queued behind it, the start-up timeout, and how
 * disclosure withholds or reduces notifications.
 */
#include "core/config/setting_keys.h"
#include "services/notification_service.h"

#include "core/utils/diagnostic_log.h"
#include "core/utils/settings_store.h"
#include "support/clock_fixture.h"
#include "support/recording_notifier.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <optional>

using Kind = RecordingNotifier::Kind;
using namespace std::chrono_literals;

namespace {

const DateTime kNow = DateTime::local(2025, 3, 15, 10, 0, 0);

class NotificationServiceTest : public ::testing::Test {
protected:
    NotificationServiceTest() {
        // The sink is installed for the fixture's life and removed in the destructor, since the
        // lambda captures this.
        setDiagnosticSink([this](const QString& line) { diagnostics.append(line); });
    }
    ~NotificationServiceTest() override { setDiagnosticSink(nullptr); }

    // Members start in declaration order, so the clock is pinned and the notifier and store exist
    // before the service that refers to them.
    ScopedClock clock{kNow};
    MemorySettingsStore settings;
    RecordingNotifier notifier;
    NotificationService service{notifier, settings};
    QStringList diagnostics;
};

struct MomentCase {
    const char* name;
    DateTime moment;
    std::optional<DateTime> expected; // absent: not scheduled
};

// With kNow at 10:00: midnight today or any earlier moment today becomes now + 10 s. Midnight on a
// later day, including its first minute as 00:00:45 shows, becomes 09:30 that day. 00:01 and later
// times stay, and earlier days are dropped.
TEST_F(NotificationServiceTest, ScheduleMovesMidnightAndPastMomentsOrDropsThem) {
    const MomentCase cases[] = {
        {"midnight today -> 10 s from now", DateTime::local(2025, 3, 15), kNow.addSecs(10)},
        {"midnight tomorrow -> 09:30", DateTime::local(2025, 3, 16),
         DateTime::local(2025, 3, 16, 9, 30)},
        {"00:00:45 counts as midnight", DateTime::local(2025, 3, 20, 0, 0, 45),
         DateTime::local(2025, 3, 20, 9, 30)},
        {"00:01 stays", DateTime::local(2025, 3, 20, 0, 1), DateTime::local(2025, 3, 20, 0, 1)},
        {"earlier today -> 10 s from now", DateTime::local(2025, 3, 15, 9, 59, 59),
         kNow.addSecs(10)},
        {"later today stays", DateTime::local(2025, 3, 15, 14, 0),
         DateTime::local(2025, 3, 15, 14, 0)},
        {"yesterday 08:00 dropped", DateTime::local(2025, 3, 14, 8, 0), std::nullopt},
        {"yesterday midnight dropped", DateTime::local(2025, 3, 14), std::nullopt},
        {"UTC moment compared as an instant", DateTime::utc(QDate(2025, 3, 15), 8LL * 3600000000),
         DateTime::local(2025, 3, 15, 11, 0)},
    };
    // A fresh number per case, so wasScheduled sees only that case's call.
    int number = 1;
    for (const MomentCase& c : cases) {
        SCOPED_TRACE(c.name);
        QCoro::waitFor(service.scheduleNotification(
            number, QStringLiteral("T"), QStringLiteral("B"), c.moment, QStringLiteral("item-1")));
        EXPECT_EQ(notifier.wasScheduled(number), c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(notifier.scheduled(number).at, *c.expected);
        }
        ++number;
    }
    // The first case's call carries the title, body and payload as given, and is not silent under
    // the default sound mode.
    const auto call = notifier.scheduled(1);
    EXPECT_EQ(call.content, (NotificationContent{QStringLiteral("T"), QStringLiteral("B"),
                                                 QStringLiteral("item-1"), false}));
    // Dropping a past moment logs nothing.
    EXPECT_TRUE(diagnostics.isEmpty()) << diagnostics.join(u'\n').toStdString();
}

TEST_F(NotificationServiceTest, VoiceAlertFiresFiveSecondsLateTodayAndKeepsMidnight) {
    // Voice alerts use a 5 s delay instead of 10 s and leave midnight where it is.
    const MomentCase cases[] = {
        {"5 minutes ago -> 5 s from now", kNow.addSecs(-300), kNow.addSecs(5)},
        {"yesterday dropped", DateTime::local(2025, 3, 14, 22, 0), std::nullopt},
        {"midnight tomorrow has no 09:30 rule", DateTime::local(2025, 3, 16),
         DateTime::local(2025, 3, 16)},
    };
    int number = 100;
    for (const MomentCase& c : cases) {
        SCOPED_TRACE(c.name);
        QCoro::waitFor(
            service.scheduleVoiceAlertNotification(number, QStringLiteral("inst-9"), c.moment));
        EXPECT_EQ(notifier.wasScheduled(number), c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(notifier.scheduled(number).at, *c.expected);
        }
        ++number;
    }
    // The voice alert brings its own fixed title and body, with the given id as payload.
    EXPECT_EQ(notifier.scheduled(100).content,
              (NotificationContent{QStringLiteral("🔊 Sesli Ödeme Hatırlatması!"),
                                   QStringLiteral("Belirlediğiniz özel taksit hatırlatma zamanı "
                                                  "geldi."),
                                   QStringLiteral("inst-9"), false}));
}

TEST_F(NotificationServiceTest, StoredAlertModeDecidesTheSound) {
    struct ModeCase {
        std::optional<QString> stored;
        NotificationAlertMode mode;
        bool silent;
    };
    // Only the exact lowercase names are recognised, so "Silent", an unknown name and an absent
    // key all read as sound; vibrate is silent too.
    const ModeCase cases[] = {
        {QStringLiteral("silent"), NotificationAlertMode::silent, true},
        {QStringLiteral("vibrate"), NotificationAlertMode::vibrate, true},
        {QStringLiteral("sound"), NotificationAlertMode::sound, false},
        {QStringLiteral("Silent"), NotificationAlertMode::sound, false},
        {QStringLiteral("loud"), NotificationAlertMode::sound, false},
        {std::nullopt, NotificationAlertMode::sound, false},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.stored.value_or(QStringLiteral("<absent>")).toStdString());
        MemorySettingsStore store;
        if (c.stored)
            store.setString(SettingKeys::notificationAlertMode.key(), *c.stored);
        RecordingNotifier recorder;
        NotificationService fresh(recorder, store);
        // The mode is read at initialisation, which the first use runs.
        QCoro::waitFor(fresh.showNotification(1, QStringLiteral("T"), QStringLiteral("B")));
        QCoro::waitFor(fresh.scheduleNotification(2, QStringLiteral("T"), QStringLiteral("B"),
                                                  DateTime::local(2025, 3, 16, 12, 0), QString()));
        QCoro::waitFor(fresh.scheduleVoiceAlertNotification(3, QStringLiteral("i"),
                                                            DateTime::local(2025, 3, 16, 12, 0)));
        EXPECT_EQ(fresh.getAlertMode(), c.mode);
        // One call each of show, schedule and voice alert, all with the same silent flag.
        ASSERT_EQ(recorder.calls.size(), 3);
        for (const auto& call : recorder.calls)
            EXPECT_EQ(call.content.silent, c.silent);
    }
}

TEST_F(NotificationServiceTest, SetAlertModeIsStoredAndAppliesToLaterNotifications) {
    // Shown before any change, under the default sound mode, so this one is not silent.
    QCoro::waitFor(service.showNotification(1, QStringLiteral("T"), QStringLiteral("B")));
    service.setAlertMode(NotificationAlertMode::silent);
    EXPECT_EQ(settings.getString(SettingKeys::notificationAlertMode.key()),
              QStringLiteral("silent"));
    QCoro::waitFor(service.showNotification(2, QStringLiteral("T"), QStringLiteral("B")));
    service.setAlertMode(NotificationAlertMode::vibrate);
    EXPECT_EQ(settings.getString(SettingKeys::notificationAlertMode.key()),
              QStringLiteral("vibrate"));
    QCoro::waitFor(service.showNotification(3, QStringLiteral("T"), QStringLiteral("B")));

    const auto shows = notifier.callsOf(Kind::show);
    ASSERT_EQ(shows.size(), 3);
    EXPECT_FALSE(shows[0].content.silent);
    EXPECT_TRUE(shows[1].content.silent);
    EXPECT_TRUE(shows[2].content.silent);
}

TEST_F(NotificationServiceTest, FailedInitialisationIsRetriedByTheNextUseAndThenKept) {
    // The notifier now fails initialisation with the error text "boom".
    notifier.available = false;
    EXPECT_FALSE(QCoro::waitFor(service.initialize()));
    EXPECT_EQ(service.lastInitializeError(), QStringLiteral("boom"));
    QCoro::waitFor(service.showNotification(1, QStringLiteral("T"), QStringLiteral("B")));
    // showNotification tried initialising a second time, failed, and logged the error instead of
    // showing.
    EXPECT_EQ(notifier.initializeCount, 2);
    EXPECT_EQ(diagnostics, QStringList{QStringLiteral("Show notification error: boom")});

    notifier.available = true;
    QCoro::waitFor(service.showNotification(2, QStringLiteral("T"), QStringLiteral("B")));
    QCoro::waitFor(service.cancelNotification(2));
    EXPECT_TRUE(QCoro::waitFor(service.requestPermissions()));
    EXPECT_TRUE(service.isInitialized());
    // The third initialisation succeeded, and the cancel and permission request after it did not
    // start another.
    EXPECT_EQ(notifier.initializeCount, 3);
    // The app identity is handed to the notifier when it initialises.
    EXPECT_EQ(notifier.identity.appName, QStringLiteral("Tessar Orvanta Pro"));
}

TEST_F(NotificationServiceTest, ScheduleIsTriedTwiceBeforeItReportsTheFailure) {
    const DateTime tomorrow = DateTime::local(2025, 3, 16, 12, 0);
    // One failure is absorbed by the second attempt, with nothing logged.
    notifier.failingSchedules = 1;
    QCoro::waitFor(service.scheduleNotification(1, QStringLiteral("T"), QStringLiteral("B"),
                                                tomorrow, QString()));
    EXPECT_TRUE(notifier.wasScheduled(1));
    EXPECT_TRUE(diagnostics.isEmpty());

    // Two failures exhaust both attempts; the count is set to 2 again before the voice alert so it
    // meets two failures as well.
    notifier.failingSchedules = 2;
    QCoro::waitFor(service.scheduleNotification(2, QStringLiteral("T"), QStringLiteral("B"),
                                                tomorrow, QString()));
    notifier.failingSchedules = 2;
    QCoro::waitFor(service.scheduleVoiceAlertNotification(3, QStringLiteral("i"), tomorrow));
    notifier.failCancels = true;
    QCoro::waitFor(service.cancelNotification(4));
    EXPECT_FALSE(notifier.wasScheduled(2));
    EXPECT_FALSE(notifier.wasScheduled(3));
    // One line per failed operation, in call order, each naming the operation and the error.
    EXPECT_EQ(diagnostics, (QStringList{QStringLiteral("Schedule notification error: boom"),
                                        QStringLiteral("Schedule voice alert error: boom"),
                                        QStringLiteral("Cancel notification error: boom")}));
}

TEST_F(NotificationServiceTest, CallsWaitingForInitialisationKeepTheirOrder) {
    // A 30 ms initialisation keeps all three calls waiting behind it.
    notifier.initializeDelayMs = 30;
    const DateTime tomorrow = DateTime::local(2025, 3, 16, 12, 0);
    // Started without waiting, as the repository does: the cancel must come last.
    auto first = service.scheduleNotification(7, QStringLiteral("T"), QStringLiteral("B"), tomorrow,
                                              QString());
    auto second = service.cancelNotification(7);
    auto third = service.showNotification(8, QStringLiteral("T"), QStringLiteral("B"));
    // Awaited out of order on purpose; the recorded order must still be the start order.
    QCoro::waitFor(third);
    QCoro::waitFor(first);
    QCoro::waitFor(second);

    ASSERT_EQ(notifier.calls.size(), 3);
    EXPECT_EQ(notifier.calls[0].kind, Kind::schedule);
    EXPECT_EQ(notifier.calls[1].kind, Kind::cancel);
    EXPECT_EQ(notifier.calls[2].kind, Kind::show);
    // All three calls shared a single initialisation.
    EXPECT_EQ(notifier.initializeCount, 1);
}

TEST_F(NotificationServiceTest, StartUpWaitGivesUpAtItsTimeOutWhileInitialisationGoesOn) {
    notifier.initializeDelayMs = 200;
    // 20 ms is far short of the 200 ms initialisation, so the wait gives up while initialisation
    // keeps running.
    EXPECT_EQ(QCoro::waitFor(service.initializeWithin(20ms)),
              NotificationService::StartOutcome::timedOut);
    EXPECT_FALSE(service.isInitialized());
    // A use made meanwhile waits for the same initialisation instead of starting another.
    QCoro::waitFor(service.showNotification(1, QStringLiteral("T"), QStringLiteral("B")));
    EXPECT_TRUE(service.isInitialized());
    EXPECT_EQ(notifier.initializeCount, 1);

    RecordingNotifier down;
    down.available = false;
    NotificationService other(down, settings);
    // An unavailable notifier reports unavailable rather than timing out, and a 10 ms start fits
    // within the 4000 ms wait.
    EXPECT_EQ(QCoro::waitFor(other.initializeWithin(4000ms)),
              NotificationService::StartOutcome::unavailable);
    RecordingNotifier slowButInTime;
    slowButInTime.initializeDelayMs = 10;
    NotificationService third(slowButInTime, settings);
    EXPECT_EQ(QCoro::waitFor(third.initializeWithin(4000ms)),
              NotificationService::StartOutcome::initialized);
}

} // namespace

namespace {

// Spins the event loop until `done` holds; false after a generous deadline.
template <typename Predicate> bool settle(Predicate done) {
    // Polls the event loop for up to 10 ms per pass until the 10 s deadline.
    QDeadlineTimer deadline(10s);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Checked once more, so a condition met on the last pass still counts.
    return done();
}

// Builds a due reminder at kNow with a fixed body, payload item-1, silent off and one action.
ScheduledNotification due(int number, const QString& title) {
    return {number,
            {title,
             QStringLiteral("Taksit 1/1 (100.00 TRY)"),
             QStringLiteral("item-1"),
             false,
             {{QStringLiteral("paid"), QStringLiteral("Ödendi")}}},
            kNow};
}

} // namespace

// Before the licence is accepted nothing is shown, and what waited comes once it may; a
// cancelled one stays away.
TEST_F(NotificationServiceTest, WithheldNotificationsComeWhenDisclosureAllows) {
    // withheld: a direct show waits, and deliverRound shows none of the two reminders it is given.
    service.setDisclosure(NotificationDisclosure::withheld);
    QCoro::waitFor(service.showNotification(1, QStringLiteral("Özet"), QStringLiteral("3 ödeme")));
    EXPECT_EQ(notifier.deliverRound({due(2, QStringLiteral("Kira")), due(3, QStringLiteral("Su"))}),
              0);
    // Cancelling number 3 removes it from what waits.
    QCoro::waitFor(service.cancelNotification(3));
    EXPECT_TRUE(notifier.callsOf(Kind::show).isEmpty());

    service.setDisclosure(NotificationDisclosure::full);
    // Switching to full releases what waited, in order: the direct show 1, then reminder 2, while
    // 3 stays cancelled.
    ASSERT_TRUE(settle([&] { return notifier.callsOf(Kind::show).size() == 2; }));
    const auto shown = notifier.callsOf(Kind::show);
    EXPECT_EQ(shown[0].number, 1);
    EXPECT_EQ(shown[1].number, 2);
    EXPECT_EQ(shown[1].content.title, u"Kira");
}

// While locked: one notification that counts, with no title, amount, plan or button; opening
// the lock closes it, and later ones are shown in full.
TEST_F(NotificationServiceTest, WhileLockedOnlyTheCountIsShown) {
    service.setDisclosure(NotificationDisclosure::countOnly);
    // The round of two reminders yields one count-only notification.
    EXPECT_EQ(notifier.deliverRound({due(2, QStringLiteral("Kira")), due(3, QStringLiteral("Su"))}),
              1);
    // A later show adds to the count, 2 + 1 = 3, under the same locked number rather than its own.
    QCoro::waitFor(service.showNotification(4, QStringLiteral("Aidat"), QStringLiteral("100 ₺"), {},
                                            QStringLiteral("item-2")));
    const auto shown = notifier.callsOf(Kind::show);
    ASSERT_EQ(shown.size(), 2);
    for (const auto& call : shown) {
        EXPECT_EQ(call.number, NotificationService::kLockedNumber);
        EXPECT_TRUE(call.content.body.isEmpty());
        EXPECT_TRUE(call.content.payload.isEmpty());
        EXPECT_TRUE(call.content.actions.isEmpty());
    }
    EXPECT_EQ(shown[0].content.title, u"2 ödeme hatırlatması");
    EXPECT_EQ(shown[1].content.title, u"3 ödeme hatırlatması");

    service.setDisclosure(NotificationDisclosure::full);
    // Leaving countOnly cancels the locked count notification.
    ASSERT_TRUE(settle([&] { return notifier.wasCancelled(NotificationService::kLockedNumber); }));
    // Later rounds are shown in full, with their own title.
    EXPECT_EQ(notifier.deliverRound({due(5, QStringLiteral("Kira"))}), 1);
    EXPECT_EQ(notifier.callsOf(Kind::show).last().content.title, u"Kira");
}
