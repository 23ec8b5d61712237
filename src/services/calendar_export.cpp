/*
 * Writes payment instalments as iCalendar (RFC 5545) text: one all-day VEVENT for each
 * non-cancelled instalment whose local due date falls in the range, with display alarms for the
 * unpaid ones. calendarText gathers and sorts the events, then Writer emits each property line
 * with a CRLF ending and folds any line longer than 75 octets through foldLine; TEXT values are
 * escaped first by escapeText. The remaining amount and alarm triggers are worked out once per
 * plan and shared by all its events.
 */
#include "services/calendar_export.h"

#include "core/utils/currency_formatter.h"
#include "data/repositories/payment_totals.h"
#include "data/repositories/schedule_generation.h"

#include <QHash>

#include <algorithm>

namespace calendar_export {

namespace {

// The iCalendar limit on one line's octets, not counting the CRLF.
constexpr qsizetype kMaxLineOctets = 75;

// Writes value as exactly `width` digits, zero-padded from the right; higher digits are dropped,
// so 12345 with width 4 gives "2345". Width must not exceed 8, the buffer's size.
void appendDigits(QByteArray& out, int value, int width) {
    char digits[8];
    for (int i = width - 1; i >= 0; --i, value /= 10)
        digits[i] = char('0' + value % 10);
    out.append(digits, width);
}

// The DATE form YYYYMMDD.
QByteArray dateValue(QDate date) {
    QByteArray out;
    out.reserve(8);
    appendDigits(out, date.year(), 4);
    appendDigits(out, date.month(), 2);
    appendDigits(out, date.day(), 2);
    return out;
}

// The UTC DATE-TIME form YYYYMMDDTHHMMSSZ; converting first keeps the trailing Z true.
QByteArray utcStamp(const DateTime& instant) {
    const DateTime utc = instant.toUtc();
    QByteArray out = dateValue(utc.date());
    out += 'T';
    appendDigits(out, utc.hour(), 2);
    appendDigits(out, utc.minute(), 2);
    appendDigits(out, utc.second(), 2);
    out += 'Z';
    return out;
}

class Writer {
public:
    // A capacity hint only, about 700 bytes for each event plus the calendar's own lines.
    explicit Writer(qsizetype expectedEvents) { m_out.reserve(expectedEvents * 700 + 256); }

    // `value` must already be escaped; a line that fits is appended in place, a longer one is
    // built whole and folded.
    void line(const char* name, const QByteArray& value) {
        const qsizetype nameSize = qsizetype(qstrlen(name));
        if (nameSize + 1 + value.size() <= kMaxLineOctets) {
            m_out.append(name, nameSize);
            m_out += ':';
            m_out += value;
        } else {
            m_out += foldLine(QByteArray(name, nameSize) + ':' + value);
        }
        m_out += "\r\n";
    }
    void text(const char* name, const QString& value) { line(name, escapeText(value).toUtf8()); }
    QByteArray take() { return std::move(m_out); }

private:
    QByteArray m_out;
};

struct Event {
    // Points into calendarText's `items`, so an Event is valid only while that list lives.
    const PaymentItem* item;
    const Installment* installment;
    QDate due;
};

// Example: the third of twelve instalments, paid, reads "✓ " then the title, the formatted amount
// and "(3/12)".
QString summaryOf(const PaymentItem& item, const Installment& installment) {
    return (installment.isPaid ? QStringLiteral("✓ ") : QString()) + item.title +
           QStringLiteral(" — ") + CurrencyFormatter::format(installment.amount, item.currency) +
           QStringLiteral(" (%1/%2)")
               .arg(installment.installmentNumber)
               .arg(installment.totalInstallments);
}

// Counts unpaid instalments that are not cancelled.
double remainingOf(const PaymentItem& item) {
    double remaining = 0;
    for (const Installment& installment : item.installments) {
        if (!installment.isPaid && !installment.isCancelled)
            remaining += installment.amount;
    }
    return remaining;
}

// `trigger` is the property's name with its parameters; `description` an escaped value.
void writeAlarm(Writer& out, const QByteArray& description, const char* trigger,
                const QByteArray& value) {
    out.line("BEGIN", "VALARM");
    out.line("ACTION", "DISPLAY");
    out.line("DESCRIPTION", description);
    out.line(trigger, value);
    out.line("END", "VALARM");
}

// The plan's alarm offsets, each threshold once.
QList<QByteArray> alarmTriggers(const PaymentItem& item) {
    QList<int> seen;
    QList<QByteArray> triggers;
    for (int days : item.reminderThresholds) {
        if (seen.contains(days))
            continue;
        seen.append(days);
        triggers.append(alarmOffset(days, kReminderHour, kReminderMinute).toLatin1());
    }
    return triggers;
}

} // namespace

// Backslash, semicolon and comma are escaped; a CRLF pair and a lone CR or LF each become "\n";
// other control characters are dropped and tab is kept. Example: "a,b" CRLF "c" gives "a\,b\nc".
QString escapeText(const QString& text) {
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case u'\\':
            escaped += QStringLiteral("\\\\");
            break;
        case u';':
            escaped += QStringLiteral("\\;");
            break;
        case u',':
            escaped += QStringLiteral("\\,");
            break;
        case u'\r':
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            escaped += QStringLiteral("\\n");
            break;
        case u'\n':
            escaped += QStringLiteral("\\n");
            break;
        default:
            // Other control characters are not allowed in a TEXT value.
            if (c.unicode() == u'\t' || (c.unicode() >= 0x20 && c.unicode() != 0x7f))
                escaped += c;
        }
    }
    return escaped;
}

// Cuts at 75 octets for the first line and 74 for each continuation, whose leading space counts.
// Example: 160 ASCII bytes give pieces of 75, 74 and 11.
QByteArray foldLine(const QByteArray& line) {
    if (line.size() <= kMaxLineOctets)
        return line;
    QByteArray folded;
    folded.reserve(line.size() + line.size() / 64 * 3 + 3);
    qsizetype start = 0;
    qsizetype room = kMaxLineOctets;
    while (line.size() - start > room) {
        qsizetype end = start + room;
        // Back off to the first byte of the character that would be cut.
        while (end > start && (uchar(line[end]) & 0xC0) == 0x80)
            --end;
        folded += line.mid(start, end - start);
        folded += "\r\n ";
        start = end;
        room = kMaxLineOctets - 1; // the leading space counts
    }
    folded += line.mid(start);
    return folded;
}

// The offset is from the start of the due day, the all-day event's start. Example: 3 days before
// at 09:00 is -4320 + 540 = -3780 minutes, written "-P2DT15H"; 0 days at 00:00 gives "P0D", as the
// days part is written whenever no time part is.
QString alarmOffset(int daysBefore, int hour, int minute) {
    qint64 minutes = -qint64(daysBefore) * 24 * 60 + hour * 60 + minute;
    QString text = minutes < 0 ? QStringLiteral("-P") : QStringLiteral("P");
    minutes = std::abs(minutes);
    const qint64 days = minutes / (24 * 60);
    const qint64 hours = minutes % (24 * 60) / 60;
    const qint64 rest = minutes % 60;
    if (days > 0 || (hours == 0 && rest == 0))
        text += QString::number(days) + u'D';
    if (hours > 0 || rest > 0) {
        text += u'T';
        if (hours > 0)
            text += QString::number(hours) + u'H';
        if (rest > 0)
            text += QString::number(rest) + u'M';
    }
    return text;
}

QByteArray calendarText(const QList<PaymentItem>& items, const QList<Category>& categories,
                        const Range& range) {
    QHash<QString, const Category*> categoryById;
    for (const Category& category : categories)
        categoryById.insert(category.id, &category);
    // Plans whose category id is not found use this fallback, whose updatedAt is left out of the
    // event's modified time.
    const Category fallback = PaymentTotals::fallbackCategory();

    QList<Event> events;
    for (const PaymentItem& item : items) {
        for (const Installment& installment : item.installments) {
            if (installment.isCancelled)
                continue;
            // The range is tested on the local due date, the same date written as DTSTART.
            const QDate due = installment.dueDate.localDate();
            if (range.contains(due))
                events.append({&item, &installment, due});
        }
    }
    // By day, so that the file reads like the calendar and stays put between exports.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        if (a.due != b.due)
            return a.due < b.due;
        if (a.item->id != b.item->id)
            return a.item->id < b.item->id;
        return a.installment->installmentNumber < b.installment->installmentNumber;
    });

    Writer out(events.size());
    out.line("BEGIN", "VCALENDAR");
    out.line("VERSION", "2.0");
    out.line("PRODID", "-//Tessar//Kavrel//TR");
    out.line("CALSCALE", "GREGORIAN");
    out.text("X-WR-CALNAME", QString::fromUtf8(kCalendarName));

    // What every event of a plan shares.
    struct PlanTexts {
        QString remaining;
        QList<QByteArray> triggers;
    };
    QHash<const PaymentItem*, PlanTexts> planTexts;
    for (const Event& event : events) {
        const PaymentItem& item = *event.item;
        const Installment& installment = *event.installment;
        const Category* category = categoryById.value(item.categoryId, &fallback);

        // The latest change of plan, instalment or known category; writing it to both DTSTAMP and
        // LAST-MODIFIED keeps an unchanged event's lines the same between exports.
        DateTime modified = std::max(item.updatedAt, installment.updatedAt);
        if (category != &fallback)
            modified = std::max(modified, category->updatedAt);
        // Keyed by the plan's address, which is stable as `items` is not changed here.
        auto shared = planTexts.find(&item);
        if (shared == planTexts.end())
            shared = planTexts.insert(
                &item,
                {CurrencyFormatter::format(remainingOf(item), item.currency), alarmTriggers(item)});

        const QByteArray summary = escapeText(summaryOf(item, installment)).toUtf8();
        QString description = QStringLiteral("Kategori: ") + category->name;
        if (item.subCategory && !item.subCategory->isEmpty())
            description += QStringLiteral(" • ") + *item.subCategory;
        description += QStringLiteral("\nKalan tutar: ") + shared->remaining;
        if (installment.isPaid) {
            description += QStringLiteral("\nÖdendi");
            if (installment.paidDate)
                description += QStringLiteral(": ") + installment.paidDate->localDate().toString(
                                                          QStringLiteral("dd.MM.yyyy"));
        }

        out.line("BEGIN", "VEVENT");
        // An instalment without an id falls back to the plan id and its number, so the UID stays
        // the same between exports.
        out.text("UID", (installment.id.isEmpty()
                             ? item.id + u'-' + QString::number(installment.installmentNumber)
                             : installment.id) +
                            QStringLiteral("@kavrel"));
        // No METHOD: DTSTAMP then tells when the event's data last changed.
        out.line("DTSTAMP", utcStamp(modified));
        out.line("LAST-MODIFIED", utcStamp(modified));
        out.line("DTSTART;VALUE=DATE", dateValue(event.due));
        // DTEND is exclusive, so the next day makes a one-day all-day event.
        out.line("DTEND;VALUE=DATE", dateValue(event.due.addDays(1)));
        out.line("SUMMARY", summary);
        out.text("DESCRIPTION", description);
        out.text("CATEGORIES", category->name);
        out.line("TRANSP", "TRANSPARENT");
        // Paid instalments get no alarms.
        if (installment.isPaid) {
            out.line("STATUS", "CONFIRMED");
        } else {
            for (const QByteArray& trigger : std::as_const(shared->triggers))
                writeAlarm(out, summary, "TRIGGER", trigger);
            // An absolute alarm, in UTC, only when a custom alert date is set and voice or email
            // alerts are on.
            if (installment.customAlertDate &&
                (installment.isVoiceAlertEnabled || installment.isEmailAlertEnabled))
                writeAlarm(out, summary, "TRIGGER;VALUE=DATE-TIME",
                           utcStamp(*installment.customAlertDate));
        }
        out.line("END", "VEVENT");
    }
    out.line("END", "VCALENDAR");
    return out.take();
}

} // namespace calendar_export
