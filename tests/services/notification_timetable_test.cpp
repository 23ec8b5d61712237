#include "platform/notification_timetable.h"

#include "support/clock_fixture.h"
#include "support/waits.h"

#include <gtest/gtest.h>

namespace {

NotificationContent content(const QString& title = {}) {
    NotificationContent made;
    made.title = title;
    return made;
}

TEST(NotificationTimetable, FiresInMomentOrderAndForgetsWhatWasRemovedOrReplaced) {
    // A frozen program clock must not stop the timers: distances are taken from it once.
    const DateTime now = DateTime::local(2025, 3, 15, 10, 0, 0);
    ScopedClock clock(now);
    QList<int> fired;
    QStringList titles;
    QList<qsizetype> rounds;
    NotificationTimetable table([&](const QList<NotificationTimetable::Entry>& round) {
        rounds.append(round.size());
        for (const NotificationTimetable::Entry& e : round) {
            fired.append(e.number);
            titles.append(e.content.title);
        }
    });

    table.add(1, content(QStringLiteral("first version")), now.addMicros(400'000));
    table.add(2, content(), now.addMicros(60'000));
    table.add(3, content(), DateTime::local(2025, 3, 16, 9, 30));
    table.add(4, content(), now.addMicros(80'000));
    table.add(5, content(), now.addSecs(-1)); // already due: fires at the next turn of the loop
    EXPECT_TRUE(table.remove(4));
    EXPECT_FALSE(table.remove(4));
    table.add(1, content(QStringLiteral("second")), now.addMicros(120'000));

    ASSERT_TRUE(waits::until([&] { return fired.size() >= 3; }));
    // Past the latest moment ever set: the replaced and the removed ones stay quiet.
    ASSERT_TRUE(waits::timersDueWithin(std::chrono::milliseconds(400)));
    EXPECT_EQ(fired, (QList<int>{5, 2, 1}));
    // Moments a fraction of a second apart come as one round (one burst to fold).
    EXPECT_EQ(rounds, (QList<qsizetype>{3}));
    EXPECT_EQ(titles.value(2), QStringLiteral("second"));
    EXPECT_EQ(table.size(), 1);

    EXPECT_TRUE(table.takeUntil(DateTime::local(2025, 3, 15, 23, 59, 59)).isEmpty());
    const auto taken = table.takeUntil(DateTime::local(2025, 3, 16, 23, 59, 59));
    ASSERT_EQ(taken.size(), 1);
    EXPECT_EQ(taken[0].number, 3);
    EXPECT_EQ(taken[0].at, DateTime::local(2025, 3, 16, 9, 30));
    EXPECT_EQ(table.size(), 0);
}

} // namespace
