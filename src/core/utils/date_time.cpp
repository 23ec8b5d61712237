/*
 * Stores a date, microseconds since midnight and a UTC flag, and converts between that, epoch
 * microseconds, QDateTime and ISO text. UTC values convert by plain day arithmetic from
 * 1970-01-01. Local values go through QDateTime with Qt::LocalTime, so the system zone and its DST
 * rules apply. parse and toIso are hand-written on top of the small digit helpers here, and
 * shifting a local value always passes through the UTC instant and back.
 */
#include "core/utils/date_time.h"

#include <QTimeZone>

namespace {

constexpr qint64 kMicrosPerSecond = 1'000'000LL;
constexpr qint64 kMicrosPerMinute = 60 * kMicrosPerSecond;
constexpr qint64 kMicrosPerHour = 60 * kMicrosPerMinute;

// Rounds toward negative infinity, unlike C++ division: floorDiv(-1, kMicrosPerDay) is -1 where
// plain division gives 0, so instants before 1970 land on the previous day with a positive time of
// day.
qint64 floorDiv(qint64 a, qint64 b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Reads exactly `count` digits at `pos`; -1 when any is not a digit.
int readDigits(QStringView text, qsizetype& pos, int count) {
    // Fails without moving pos, so a caller can read the result before trusting pos.
    if (pos + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = text[pos + i];
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    pos += count;
    return value;
}

bool skip(QStringView text, qsizetype& pos, char16_t c) {
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

bool atDigit(QStringView text, qsizetype pos) {
    return pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9';
}

// Digits of a value that is not negative, zero-padded on the left to `width` (never cut).
// Written in place: stored records hold several dates each and are written by the thousand.
void appendPadded(QString& out, qint64 value, int width) {
    // Twenty slots are enough for any qint64 that is not negative, which has at most 19 digits.
    // Digits are gathered lowest first and written back in reverse: 7 at width 3 gives "007",
    // 12345 at width 4 gives "12345".
    char16_t digits[20];
    int count = 0;
    do {
        digits[count++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int pad = count; pad < width; ++pad)
        out += u'0';
    while (count > 0)
        out += QChar(digits[--count]);
}

} // namespace

DateTime DateTime::utc(QDate date, qint64 microsOfDay) {
    return DateTime(date, microsOfDay, true);
}

DateTime DateTime::local(QDate date, qint64 microsOfDay) {
    return DateTime(date, microsOfDay, false);
}

DateTime DateTime::local(int year, int month, int day, int hour, int minute, int second) {
    return DateTime(QDate(year, month, day),
                    hour * kMicrosPerHour + minute * kMicrosPerMinute + second * kMicrosPerSecond,
                    false);
}

DateTime DateTime::fromEpochMicros(qint64 micros) {
    const qint64 days = floorDiv(micros, kMicrosPerDay);
    return DateTime(QDate(1970, 1, 1).addDays(days), micros - days * kMicrosPerDay, true);
}

DateTime DateTime::fromQDateTime(const QDateTime& value) {
    if (value.timeSpec() == Qt::LocalTime) {
        return DateTime(value.date(), qint64(value.time().msecsSinceStartOfDay()) * 1000, false);
    }
    return fromEpochMicros(value.toMSecsSinceEpoch() * 1000);
}

std::optional<DateTime> DateTime::parse(QStringView text) {
    qsizetype pos = 0;
    bool negativeYear = false;
    // A leading sign only affects the year; "+" is accepted and has no effect.
    if (skip(text, pos, u'-'))
        negativeYear = true;
    else
        skip(text, pos, u'+');

    // Year: four to six digits.
    qsizetype yearStart = pos;
    while (atDigit(text, pos) && pos - yearStart < 6)
        ++pos;
    qsizetype yearDigits = pos - yearStart;
    // "20250305": the compact form has a four-digit year.
    if (yearDigits > 4 && (pos >= text.size() || text[pos] != u'-'))
        yearDigits = 4;
    if (yearDigits < 4)
        return std::nullopt;
    pos = yearStart;
    int year = readDigits(text, pos, int(yearDigits));
    if (negativeYear)
        year = -year;

    // Both dashes are optional, so "2025-03-05" and "20250305" read alike.
    skip(text, pos, u'-');
    const int month = readDigits(text, pos, 2);
    skip(text, pos, u'-');
    const int day = readDigits(text, pos, 2);
    if (month < 0 || day < 0)
        return std::nullopt;
    const QDate date(year, month, day);
    // QDate refuses impossible dates such as 2025-02-30.
    if (!date.isValid())
        return std::nullopt;

    qint64 micros = 0;
    bool utc = false;
    qint64 offsetMicros = 0;
    // A date alone stays at local midnight; anything after it must start with "T" or a blank.
    if (pos < text.size()) {
        if (!skip(text, pos, u'T') && !skip(text, pos, u' '))
            return std::nullopt;
        const int hour = readDigits(text, pos, 2);
        if (hour < 0 || hour > 23)
            return std::nullopt;
        int minute = 0;
        int second = 0;
        qint64 fraction = 0;
        // Minutes and seconds are optional. When no digit follows an optional colon, pos goes
        // back, so the stray colon is left for the end check, which refuses "10:".
        const qsizetype beforeMinute = pos;
        skip(text, pos, u':');
        if (atDigit(text, pos)) {
            // A single digit here makes readDigits return -1 without moving pos; the range check
            // below refuses it.
            minute = readDigits(text, pos, 2);
            const qsizetype beforeSecond = pos;
            skip(text, pos, u':');
            if (atDigit(text, pos)) {
                second = readDigits(text, pos, 2);
                if (skip(text, pos, u'.') || skip(text, pos, u',')) {
                    int digits = 0;
                    // Digits past the sixth are read and dropped, cutting to microseconds; fewer
                    // digits are scaled up, so ".5" becomes 500000.
                    while (atDigit(text, pos)) {
                        if (digits < 6) {
                            fraction = fraction * 10 + (text[pos].unicode() - u'0');
                            ++digits;
                        }
                        ++pos;
                    }
                    if (digits == 0)
                        return std::nullopt;
                    for (; digits < 6; ++digits)
                        fraction *= 10;
                }
            } else {
                pos = beforeSecond;
            }
        } else {
            pos = beforeMinute;
        }
        if (minute < 0 || minute > 59 || second < 0 || second > 59)
            return std::nullopt;
        micros = hour * kMicrosPerHour + minute * kMicrosPerMinute + second * kMicrosPerSecond +
                 fraction;

        // One blank is allowed before the zone, as in "10:00 +03:00".
        skip(text, pos, u' ');
        if (skip(text, pos, u'Z') || skip(text, pos, u'z')) {
            utc = true;
        } else if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
            const int sign = text[pos] == u'-' ? -1 : 1;
            ++pos;
            const int offsetHours = readDigits(text, pos, 2);
            if (offsetHours < 0)
                return std::nullopt;
            int offsetMinutes = 0;
            skip(text, pos, u':');
            if (atDigit(text, pos))
                offsetMinutes = readDigits(text, pos, 2);
            if (offsetMinutes < 0 || offsetMinutes > 59)
                return std::nullopt;
            utc = true;
            // The offset is taken away from the wall time to reach UTC: "10:00+03:00" gives
            // 07:00Z.
            offsetMicros = sign * (offsetHours * kMicrosPerHour + offsetMinutes * kMicrosPerMinute);
        }
        // Anything left after the zone refuses the whole text rather than reading it in part.
        if (pos != text.size())
            return std::nullopt;
    }

    if (!utc)
        return DateTime(date, micros, false);
    // Going through fromEpochMicros also moves the date when the offset crosses midnight:
    // "2025-03-05T01:00+03:00" becomes 2025-03-04T22:00Z.
    const qint64 epoch = (QDate(1970, 1, 1).daysTo(date)) * kMicrosPerDay + micros - offsetMicros;
    return fromEpochMicros(epoch);
}

QString DateTime::toIso() const {
    QString out;
    // 27 characters hold the longest four-digit-year form, "YYYY-MM-DDTHH:MM:SS.mmmuuuZ".
    out.reserve(27);
    const int year = m_date.year();
    // Years outside 0 to 9999 take a sign and six digits, which parse reads back.
    if (year < 0) {
        out += u'-';
        appendPadded(out, -year, 6);
    } else if (year > 9999) {
        out += u'+';
        appendPadded(out, year, 6);
    } else {
        appendPadded(out, year, 4);
    }
    out += u'-';
    appendPadded(out, m_date.month(), 2);
    out += u'-';
    appendPadded(out, m_date.day(), 2);
    out += u'T';
    appendPadded(out, hour(), 2);
    out += u':';
    appendPadded(out, minute(), 2);
    out += u':';
    appendPadded(out, second(), 2);
    out += u'.';
    const int micro = microsecond();
    appendPadded(out, micro / 1000, 3);
    // Milliseconds are always written; the microsecond digits only when they are not zero, so
    // 12345 gives ".012345" and 12000 gives ".012".
    if (micro % 1000 != 0)
        appendPadded(out, micro % 1000, 3);
    if (m_utc)
        out += u'Z';
    return out;
}

QTime DateTime::time() const {
    // QTime holds only milliseconds, so the last three digits are dropped here; toEpochMicros adds
    // them back.
    return QTime::fromMSecsSinceStartOfDay(int(m_micros / 1000));
}

qint64 DateTime::toEpochMicros() const {
    if (m_utc)
        return QDate(1970, 1, 1).daysTo(m_date) * kMicrosPerDay + m_micros;
    const QDateTime local(m_date, time(), Qt::LocalTime);
    // QDateTime resolves the wall time in the system zone at millisecond precision, then the
    // sub-millisecond part is added back.
    return local.toMSecsSinceEpoch() * 1000 + m_micros % 1000;
}

DateTime DateTime::toUtc() const {
    return m_utc ? *this : fromEpochMicros(toEpochMicros());
}

DateTime DateTime::toLocal() const {
    if (!m_utc)
        return *this;
    const qint64 epoch = toEpochMicros();
    // floorDiv keeps both the millisecond count and the leftover microseconds right before 1970:
    // an epoch of -1 gives millisecond -1 and a leftover of 999.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(floorDiv(epoch, 1000), Qt::LocalTime);
    const qint64 micros =
        qint64(local.time().msecsSinceStartOfDay()) * 1000 + (epoch - floorDiv(epoch, 1000) * 1000);
    return DateTime(local.date(), micros, false);
}

QDateTime DateTime::toQDateTime() const {
    if (m_utc)
        return QDateTime(m_date, time(), QTimeZone::utc());
    return QDateTime(m_date, time(), Qt::LocalTime);
}

DateTime DateTime::addMicros(qint64 micros) const {
    if (m_utc)
        return fromEpochMicros(toEpochMicros() + micros);
    // Local wall-clock arithmetic goes through the instant so DST shifts are honoured.
    return fromEpochMicros(toEpochMicros() + micros).toLocal();
}
