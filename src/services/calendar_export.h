#pragma once

#include "data/models/category.h"
#include "data/models/payment_item.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The due dates as an iCalendar file (RFC 5545) that the user's own calendar program opens or
// subscribes to: one all-day event per instalment, its alarms at the plan's reminder days.
// Pure: the same data give the same bytes, so a file rewritten after every change only
// differs where the data did.
namespace calendar_export {

inline constexpr char kCalendarName[] = "Kavrel Ödemeleri";
// The file that the "rewrite on every change" switch keeps in its folder.
inline constexpr char kFileName[] = "Kavrel_Odemeleri.ics";

// Due dates from `from` to `to`, both included; open ends when absent.
struct Range {
    std::optional<QDate> from;
    std::optional<QDate> to;

    bool contains(QDate date) const { return (!from || date >= *from) && (!to || date <= *to); }
};

// The calendar of the items' instalments: cancelled instalments are left out, paid ones are
// marked "✓ " and CONFIRMED and carry no alarms. Each event's UID comes from its instalment's
// id, so it stays the same across exports and devices.
QByteArray calendarText(const QList<PaymentItem>& items, const QList<Category>& categories,
                        const Range& range = {});

// Building blocks, public for their tests.
// TEXT value escaping: backslash, ";", "," and line breaks.
QString escapeText(const QString& text);
// One content line (UTF-8, without its line end) folded: at most 75 octets per physical line,
// never inside a character's UTF-8 sequence, continuation lines starting with one space; the
// physical lines joined with CRLF.
QByteArray foldLine(const QByteArray& line);
// A TRIGGER duration relative to the start of an all-day event: `daysBefore` days earlier at
// hour:minute ("-P6DT14H30M", "PT9H30M").
QString alarmOffset(int daysBefore, int hour, int minute);

} // namespace calendar_export
