/*
 * Checks DateTime in four ways: stored ISO texts must read and write back unchanged; other input
 * forms must parse and normalise, with an explicit offset converted to a UTC instant; values in
 * different zones must compare as instants; and epoch microseconds must convert both ways. A final
 * test compares toIso against a reference writer built from QString::number and rightJustified,
 * over dates from year -44 to 123456, times down to the microsecond, and both zone flags.
 */
#include "core/utils/date_time.h"

#include <gtest/gtest.h>

namespace {

// PrintTo makes gtest show the text itself in parameter names and failure messages instead of raw
// bytes.
struct RoundTrip {
    const char* text;
    friend void PrintTo(const RoundTrip& c, std::ostream* out) { *out << c.text; }
};

class DateTimeRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// Stored texts come back byte for byte, microseconds and the zone flag included.
TEST_P(DateTimeRoundTrip, writesWhatItRead) {
    const QString text = QString::fromLatin1(GetParam().text);
    const auto parsed = DateTime::parse(text);
    ASSERT_TRUE(parsed.has_value()) << GetParam().text;
    EXPECT_EQ(parsed->toIso(), text);
}

// Covers plain milliseconds, the Z flag, six microsecond digits, a leap day, one microsecond past
// the second, and a year below 1000 padded to four digits.
INSTANTIATE_TEST_SUITE_P(Texts, DateTimeRoundTrip,
                         ::testing::Values(RoundTrip{"2025-03-05T00:00:00.000"},
                                           RoundTrip{"2025-03-05T09:30:00.000"},
                                           RoundTrip{"2025-03-05T10:11:12.345Z"},
                                           RoundTrip{"2025-03-05T10:11:12.345678Z"},
                                           RoundTrip{"2024-02-29T23:59:59.000001"},
                                           RoundTrip{"0999-01-01T00:00:00.000Z"}));

struct Parsed {
    const char* input;
    // A null iso marks input that must not parse.
    const char* iso; // nullptr: not a date
    friend void PrintTo(const Parsed& c, std::ostream* out) { *out << '"' << c.input << '"'; }
};

class DateTimeParse : public ::testing::TestWithParam<Parsed> {};

TEST_P(DateTimeParse, tolerantInput) {
    // Trace of the offset cases below: +03:00 moves 10:15:30 back to 07:15:30Z, and -0230 moves
    // 01:00 forward to 03:30Z. Fractions beyond six digits are cut (.1234567 gives .123456), and a
    // single digit is padded (.5 gives .500).
    const auto parsed = DateTime::parse(QString::fromLatin1(GetParam().input));
    if (!GetParam().iso) {
        EXPECT_FALSE(parsed.has_value()) << GetParam().input;
        return;
    }
    ASSERT_TRUE(parsed.has_value()) << GetParam().input;
    EXPECT_EQ(parsed->toIso(), QString::fromLatin1(GetParam().iso));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, DateTimeParse,
    ::testing::Values(Parsed{"2025-03-05", "2025-03-05T00:00:00.000"},
                      Parsed{"2025-03-05T10:15", "2025-03-05T10:15:00.000"},
                      Parsed{"2025-03-05 10:15:30", "2025-03-05T10:15:30.000"},
                      Parsed{"2025-03-05T10:15:30.5", "2025-03-05T10:15:30.500"},
                      Parsed{"2025-03-05T10:15:30.1234567", "2025-03-05T10:15:30.123456"},
                      Parsed{"2025-03-05T10:15:30z", "2025-03-05T10:15:30.000Z"},
                      Parsed{"2025-03-05T10:15:30+03:00", "2025-03-05T07:15:30.000Z"},
                      Parsed{"2025-03-05T01:00:00-0230", "2025-03-05T03:30:00.000Z"},
                      Parsed{"2025-03-05T01:00:00+01", "2025-03-05T00:00:00.000Z"},
                      Parsed{"20250305", "2025-03-05T00:00:00.000"}, Parsed{"", nullptr},
                      Parsed{"yarın", nullptr}, Parsed{"2025-02-30", nullptr},
                      Parsed{"2025-03-05T25:00", nullptr}, Parsed{"2025-03-05X", nullptr},
                      Parsed{"2025-03-05T10:00:00.", nullptr}));

// Equality and ordering compare instants, so a local value and a Z value three hours apart are
// equal, which relies on the zone stated below.
TEST(DateTime, comparesInstantsAcrossZones) {
    // Europe/Istanbul is UTC+3 all year (the test environment's zone).
    const auto local = DateTime::parse(u"2025-06-01T12:00:00");
    const auto utc = DateTime::parse(u"2025-06-01T09:00:00Z");
    ASSERT_TRUE(local && utc);
    EXPECT_EQ(*local, *utc);
    EXPECT_EQ(local->toUtc().toIso(), QStringLiteral("2025-06-01T09:00:00.000Z"));
    EXPECT_EQ(utc->toLocal().toIso(), QStringLiteral("2025-06-01T12:00:00.000"));
    // One microsecond before the instant compares as less, so comparison works at microsecond
    // resolution.
    EXPECT_LT(*DateTime::parse(u"2025-06-01T08:59:59.999999Z"), *local);
}

// -1 microsecond must be the last microsecond of 1969, not a value rounded toward zero, and it
// must convert back to -1.
TEST(DateTime, epochMicrosKeepMicroseconds) {
    const DateTime value = DateTime::fromEpochMicros(-1);
    EXPECT_EQ(value.toIso(), QStringLiteral("1969-12-31T23:59:59.999999Z"));
    EXPECT_EQ(value.toEpochMicros(), -1);
}

} // namespace

namespace {

// The stored form as QString::number padded by rightJustified writes it.
QString isoByNumbers(const DateTime& value) {
    const auto padded = [](qint64 n, int width) {
        return QString::number(n).rightJustified(width, u'0');
    };
    const int year = value.date().year();
    // Years outside 0 to 9999 get a sign and six digits: 123456 becomes +123456 and -44 becomes
    // -000044.
    QString out = year < 0      ? u'-' + padded(-year, 6)
                  : year > 9999 ? u'+' + padded(year, 6)
                                : padded(year, 4);
    // Milliseconds are always written as three digits, even when they are zero.
    out += u'-' + padded(value.date().month(), 2) + u'-' + padded(value.date().day(), 2) + u'T' +
           padded(value.hour(), 2) + u':' + padded(value.minute(), 2) + u':' +
           padded(value.second(), 2) + u'.' + padded(value.microsecond() / 1000, 3);
    // The last three microsecond digits are added only when they are not zero: 123456 µs gives
    // .123456, while 23:59:59.005 stays .005.
    if (value.microsecond() % 1000 != 0)
        out += padded(value.microsecond() % 1000, 3);
    if (value.isUtc())
        out += u'Z';
    return out;
}

} // namespace

TEST(DateTimeTest, StoredFormIsWrittenDigitByDigitAsBefore) {
    const QDate dates[] = {{1, 1, 1},      {999, 12, 31}, {1969, 12, 31}, {1970, 1, 1},
                           {2024, 2, 29},  {2025, 3, 5},  {9999, 12, 31}, {10000, 1, 1},
                           {123456, 7, 8}, {-44, 3, 15},  {-1, 1, 1}};
    // Times are microseconds since midnight: 1 µs is .000001, 999 µs is .000999, and kMicrosPerDay
    // - 1 is 23:59:59.999999.
    const qint64 times[] = {0,
                            1,
                            999,
                            1000,
                            123456,
                            DateTime::kMicrosPerDay - 1,
                            9LL * 3600 * 1000000 + 30LL * 60 * 1000000,
                            23LL * 3600 * 1000000 + 59LL * 60 * 1000000 + 59LL * 1000000 + 5000};
    // 11 dates × 8 times × 2 zone flags give 176 comparisons.
    for (const QDate& date : dates) {
        for (qint64 micros : times) {
            for (bool utc : {false, true}) {
                const DateTime value =
                    utc ? DateTime::utc(date, micros) : DateTime::local(date, micros);
                EXPECT_EQ(value.toIso(), isoByNumbers(value)) << isoByNumbers(value).toStdString();
            }
        }
    }
}
