#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <compare>
#include <optional>

// A calendar date and wall-clock time with microseconds, marked either UTC or local time.
// Stored texts round-trip byte for byte; comparisons are between instants.
class DateTime {
public:
    static constexpr qint64 kMicrosPerDay = 86'400'000'000LL;

    DateTime() = default; // 1970-01-01T00:00:00.000Z

    static DateTime utc(QDate date, qint64 microsOfDay = 0);
    static DateTime local(QDate date, qint64 microsOfDay = 0);
    static DateTime local(int year, int month, int day, int hour = 0, int minute = 0,
                          int second = 0);
    static DateTime fromEpochMicros(qint64 micros); // UTC
    static DateTime fromQDateTime(const QDateTime& value);

    // Tolerant ISO-8601: a date alone, a date and time (with or without seconds and fraction),
    // "T" or a space between, an optional "Z" or numeric offset. A value with Z or an offset
    // becomes UTC; one without is local time. Empty when the text is no date.
    static std::optional<DateTime> parse(QStringView text);

    // "YYYY-MM-DDTHH:MM:SS.mmm", three more digits when the microseconds are not zero, "Z" for UTC.
    QString toIso() const;

    bool isUtc() const { return m_utc; }
    QDate date() const { return m_date; }
    qint64 microsOfDay() const { return m_micros; }
    int hour() const { return int(m_micros / 3'600'000'000LL); }
    int minute() const { return int(m_micros / 60'000'000LL % 60); }
    int second() const { return int(m_micros / 1'000'000LL % 60); }
    int microsecond() const { return int(m_micros % 1'000'000LL); }
    QTime time() const;

    qint64 toEpochMicros() const;
    DateTime toUtc() const;
    DateTime toLocal() const;
    QDateTime toQDateTime() const;

    // Calendar date of this instant in local time.
    QDate localDate() const { return toLocal().m_date; }

    // Same zone flag, shifted by a duration (instants, not calendar days).
    DateTime addMicros(qint64 micros) const;
    DateTime addSecs(qint64 seconds) const { return addMicros(seconds * 1'000'000LL); }

    friend bool operator==(const DateTime& a, const DateTime& b) {
        return a.toEpochMicros() == b.toEpochMicros();
    }
    friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
        return a.toEpochMicros() <=> b.toEpochMicros();
    }

private:
    DateTime(QDate date, qint64 micros, bool utc)
        : m_date(date)
        , m_micros(micros)
        , m_utc(utc) {}

    QDate m_date{1970, 1, 1};
    qint64 m_micros = 0;
    bool m_utc = true;
};
