/*
 * Checks pinLocalTimeZone on each platform by setting or clearing TZ. On Linux a set TZ is kept
 * and an unset one may be filled with the system zone id; on Windows a zone name is removed, while
 * a value like "TRT-3" stays. Either way, the UTC offset at one fixed instant must match the
 * system's.
 */
#include "platform/local_time_zone.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Restores the test run's TZ however the test ends.
struct TzGuard {
    QByteArray saved = qgetenv("TZ");
    ~TzGuard() {
        qputenv("TZ", saved);
        // tzset makes the C runtime reread TZ after it is restored.
        tzset();
    }
};

#if defined(Q_OS_LINUX)
TEST(LocalTimeZone, namesTheSystemZoneOnlyWhenTzIsUnset) {
    TzGuard guard;
    qputenv("TZ", "Europe/Berlin");
    pinLocalTimeZone();
    EXPECT_EQ(qgetenv("TZ"), QByteArray("Europe/Berlin"));

    qunsetenv("TZ");
    tzset();
    const QByteArray system = QTimeZone::systemTimeZoneId();
    const qint64 offsetBefore = QDateTime::fromSecsSinceEpoch(1751328000).offsetFromUtc();
    pinLocalTimeZone();
    // Checked only if pinLocalTimeZone chose to set TZ.
    if (qEnvironmentVariableIsSet("TZ")) {
        EXPECT_EQ(qgetenv("TZ"), system);
    }
    // Whatever it chose, local time is the system's as before.
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(1751328000).offsetFromUtc(), offsetBefore);
}
#elif defined(Q_OS_WIN)
TEST(LocalTimeZone, dropsAZoneNameTheCRuntimeWouldMisread) {
    TzGuard guard;
    qunsetenv("TZ");
    tzset();
    const qint64 system = QDateTime::fromSecsSinceEpoch(1751328000).offsetFromUtc();
    qputenv("TZ", "Europe/Berlin");
    tzset();
    pinLocalTimeZone();
    EXPECT_FALSE(qEnvironmentVariableIsSet("TZ"));
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(1751328000).offsetFromUtc(), system);

    qputenv("TZ", "TRT-3");
    pinLocalTimeZone();
    EXPECT_EQ(qgetenv("TZ"), QByteArray("TRT-3"));
}
#endif

} // namespace
