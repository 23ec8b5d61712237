// The calendar file: its text (escaping, folding, alarms) and the file kept in a folder.

#include "core/config/setting_keys.h"
#include "core/utils/errors.h"
#include "data/repositories/payment_repository.h"
#include "services/calendar_export.h"
#include "services/calendar_file_service.h"
#include "support/clock_fixture.h"
#include "support/record_builders.h"
#include "support/test_services.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

using namespace calendar_export;

namespace {

// Splits on LF alone, so every line keeps its trailing CR; the empty piece after the final line
// break is dropped.
QList<QByteArray> physicalLines(const QByteArray& text) {
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The content lines: folded lines joined again.
QStringList contentLines(const QByteArray& text) {
    QStringList lines;
    for (QByteArray line : physicalLines(text)) {
        // Every line ends in CR. A line starting with a space continues the previous one, so the
        // space is dropped and the rest appended; this assumes the first line never starts with a
        // space.
        line.chop(1); // "\r"
        if (line.startsWith(' '))
            lines.last() += QString::fromUtf8(line.mid(1));
        else
            lines.append(QString::fromUtf8(line));
    }
    return lines;
}

// Pumps the event loop in slices of up to 50 ms until the condition holds or the deadline passes,
// then checks once more so a condition met at the deadline still counts.
template <typename Done> bool waitUntil(Done done, int timeoutMs = 10000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

} // namespace

TEST(CalendarText, EscapesTextValues) {
    // Comma, semicolon and backslash get a backslash; CRLF, LF and a lone CR each become \n; the
    // tab stays and the control character 0x01 is dropped.
    EXPECT_EQ(escapeText(QStringLiteral("a,b;c\\d\ne\r\nf\rg\th\x01")),
              QStringLiteral("a\\,b\\;c\\\\d\\ne\\nf\\ng\th"));
}

TEST(CalendarText, FoldsAtSeventyFiveOctetsBetweenCharacters) {
    struct Case {
        const char* name;
        QString text;
    };
    const QList<Case> cases{
        {"ascii", QString(200, u'x')},
        {"exactlySeventyFive", QString(75, u'y')},
        {"turkish", QStringLiteral("ğüşıöçĞÜŞİÖÇ").repeated(12)},
        {"emoji", QStringLiteral("🎬📺💳").repeated(20)},
        {"mixed", QStringLiteral("a🎬ş").repeated(30)},
    };
    for (const Case& c : cases) {
        // The eight-byte "SUMMARY:" prefix shifts the cut points, so multi-byte letters and
        // four-byte emoji land across the 75-octet mark unless the fold waits for a character
        // boundary. Even exactlySeventyFive is 83 bytes in all and must fold.
        const QByteArray line = "SUMMARY:" + c.text.toUtf8();
        const QByteArray folded = foldLine(line);
        QByteArray joined;
        for (const QByteArray& physical : folded.split('\n')) {
            QByteArray part = physical;
            if (part.endsWith('\r'))
                part.chop(1);
            // The limit counts octets without the CR, and the leading space of a continuation
            // counts toward it.
            EXPECT_LE(part.size(), 75) << c.name;
            // Each piece is whole UTF-8 on its own.
            EXPECT_EQ(QString::fromUtf8(part).toUtf8(), part) << c.name;
            // The first piece is kept whole; later pieces lose their leading space, so joining
            // them must give back the original line.
            joined += part.startsWith(' ') && !joined.isEmpty() ? part.mid(1) : part;
        }
        EXPECT_EQ(joined, line) << c.name;
        // A fold appears if and only if the line is longer than 75 octets.
        EXPECT_EQ(folded.contains("\r\n "), line.size() > 75) << c.name;
    }
}

TEST(CalendarText, AlarmOffsetsFromTheStartOfTheDay) {
    // Zero days counts forward from the start of the due day. Otherwise the alarm lies before that
    // start: one day before at 09:30 is 24h minus 9h30, giving -PT14H30M, and seven days gives
    // 168h minus 9h30, that is -P6DT14H30M.
    EXPECT_EQ(alarmOffset(0, 9, 30), QStringLiteral("PT9H30M"));
    EXPECT_EQ(alarmOffset(1, 9, 30), QStringLiteral("-PT14H30M"));
    EXPECT_EQ(alarmOffset(7, 9, 30), QStringLiteral("-P6DT14H30M"));
    EXPECT_EQ(alarmOffset(30, 9, 30), QStringLiteral("-P29DT14H30M"));
    // With no time part only the days are written, and a zero offset is written P0D.
    EXPECT_EQ(alarmOffset(2, 0, 0), QStringLiteral("-P2D"));
    EXPECT_EQ(alarmOffset(0, 0, 0), QStringLiteral("P0D"));
}

TEST(CalendarText, OneEventPerInstalmentWithItsAlarms) {
    ScopedClock clock(DateTime::local(2026, 2, 10, 12));
    // Four monthly instalments from 5 January 2026 with thresholds of 7 and 0 days, so they fall
    // on the 5th of January, February, March and April.
    PaymentItem item = makeItem(QStringLiteral("p"), 4, QDate(2026, 1, 5), {7, 0});
    item.title = QStringLiteral("Kira, Ev; 1\\2");
    item.subCategory = QStringLiteral("Aidat");
    item.categoryId = QStringLiteral("cat_daire");
    item.installments[0].isPaid = true;
    item.installments[0].paidDate = DateTime::local(2026, 1, 4, 10).toUtc();
    item.installments[1].isCancelled = true;
    item.installments[2].customAlertDate = DateTime::local(2026, 3, 4, 20, 15);
    item.installments[2].isVoiceAlertEnabled = true;
    item.installments[3].amount = 1250;
    const QList<Category> categories = Category::defaultCategories();

    const QByteArray text = calendarText({item}, categories);
    // The test expects every physical line to end in CRLF and to stay within 75 octets before the
    // CR.
    for (const QByteArray& line : physicalLines(text)) {
        EXPECT_TRUE(line.endsWith('\r'));
        EXPECT_LE(line.size() - 1, 75);
    }
    const QStringList lines = contentLines(text);
    EXPECT_EQ(lines.first(), QStringLiteral("BEGIN:VCALENDAR"));
    EXPECT_EQ(lines.last(), QStringLiteral("END:VCALENDAR"));
    EXPECT_TRUE(lines.contains(QStringLiteral("X-WR-CALNAME:Kavrel Ödemeleri")));
    // Three events for four instalments, because the cancelled second one gets no event.
    EXPECT_EQ(lines.count(QStringLiteral("BEGIN:VEVENT")), 3); // the cancelled one is left out
    EXPECT_FALSE(lines.contains(QStringLiteral("UID:p-i2@kavrel")));

    // Paid: marked, confirmed, no alarm.
    const qsizetype paid = lines.indexOf(QStringLiteral("UID:p-i1@kavrel"));
    ASSERT_GE(paid, 0);
    // The event's lines run from its UID up to the next END:VEVENT, which stays outside the slice.
    const QStringList paidEvent =
        lines.mid(paid, lines.indexOf(QStringLiteral("END:VEVENT"), paid) - paid);
    EXPECT_TRUE(
        paidEvent.contains(QStringLiteral("SUMMARY:✓ Kira\\, Ev\\; 1\\\\2 — 100\\,00 ₺ (1/4)")));
    EXPECT_TRUE(paidEvent.contains(QStringLiteral("STATUS:CONFIRMED")));
    EXPECT_TRUE(paidEvent.contains(QStringLiteral("DTSTART;VALUE=DATE:20260105")));
    EXPECT_TRUE(paidEvent.contains(QStringLiteral("DTEND;VALUE=DATE:20260106")));
    EXPECT_FALSE(paidEvent.contains(QStringLiteral("BEGIN:VALARM")));
    // The expected remaining sum of 1.350,00 is the third instalment's 100 plus the fourth's 1250;
    // the paid first and the cancelled second are left out.
    EXPECT_TRUE(paidEvent.contains(
        QStringLiteral("DESCRIPTION:Kategori: Daire / Gayrimenkul • Aidat\\nKalan tutar: "
                       "1.350\\,00 ₺\\nÖdendi: 04.01.2026")));

    // Open with a custom alert: one alarm per threshold and one at the alert time (UTC).
    const qsizetype open = lines.indexOf(QStringLiteral("UID:p-i3@kavrel"));
    ASSERT_GE(open, 0);
    const QStringList openEvent =
        lines.mid(open, lines.indexOf(QStringLiteral("END:VEVENT"), open) - open);
    // Three alarms: one for each of the thresholds 7 and 0, and one absolute alarm at the custom
    // alert time, written in UTC.
    EXPECT_EQ(openEvent.count(QStringLiteral("BEGIN:VALARM")), 3);
    EXPECT_TRUE(openEvent.contains(QStringLiteral("TRIGGER:-P6DT14H30M")));
    EXPECT_TRUE(openEvent.contains(QStringLiteral("TRIGGER:PT9H30M")));
    EXPECT_TRUE(
        openEvent.contains(QStringLiteral("TRIGGER;VALUE=DATE-TIME:") +
                           QString::fromLatin1(DateTime::local(2026, 3, 4, 20, 15)
                                                   .toUtc()
                                                   .toQDateTime()
                                                   .toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"))
                                                   .toLatin1())));
    EXPECT_FALSE(openEvent.contains(QStringLiteral("STATUS:CONFIRMED")));
    EXPECT_TRUE(
        lines.contains(QStringLiteral("SUMMARY:Kira\\, Ev\\; 1\\\\2 — 1.250\\,00 ₺ (4/4)")));

    // The same data give the same bytes; a range keeps the days inside it.
    EXPECT_EQ(calendarText({item}, categories), text);
    // Only the third instalment falls on 5 March, and the range keeps it alone.
    const QStringList march =
        contentLines(calendarText({item}, categories, {QDate(2026, 3, 1), QDate(2026, 3, 31)}));
    EXPECT_EQ(march.count(QStringLiteral("BEGIN:VEVENT")), 1);
    EXPECT_TRUE(march.contains(QStringLiteral("UID:p-i3@kavrel")));
}

TEST(CalendarFile, RewrittenAfterChangesAtomicallyAndForItsOwnerOnly) {
    ScopedClock clock(DateTime::local(2026, 2, 10, 12));
    TestServices services;
    CalendarFileService& calendar = services->calendarFile();
    PaymentRepository& repository = services->repository();
    // Reloading after sync loads the categories the calendar text looks up.
    repository.reloadAfterSync(); // the categories
    repository.addPaymentItem(makeItem(QStringLiteral("a"), 3, QDate(2026, 3, 1)));
    QTemporaryDir folder;
    EXPECT_FALSE(calendar.isEnabled());

    // Enabling on a folder that does not exist throws and leaves the service disabled.
    EXPECT_THROW(calendar.enable(folder.filePath(QStringLiteral("missing"))), KavrelError);
    EXPECT_FALSE(calendar.isEnabled());
    // Enabling writes the file at once and stores the folder in settings.
    calendar.enable(folder.path());
    const QString path = folder.filePath(QString::fromLatin1(kFileName));
    EXPECT_EQ(calendar.filePath(), path);
    EXPECT_EQ(services->settings().value(SettingKeys::calendarFileFolder), folder.path());
    ASSERT_TRUE(QFileInfo::exists(path));
#ifndef Q_OS_WIN // no owner, group and others there
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The file must grant nothing to group or others.
    EXPECT_EQ(QFileInfo(path).permissions() & others, QFileDevice::Permissions());
#endif
    EXPECT_TRUE(QFileInfo(path).permissions() & QFileDevice::WriteOwner);

    QSignalSpy written(&calendar, &CalendarFileService::fileWritten);
    repository.addPaymentItem(makeItem(QStringLiteral("b"), 2, QDate(2026, 4, 1)));
    repository.toggleInstallmentPaid(QStringLiteral("b-i1"), true);
    // Changes schedule a write instead of writing straight away.
    EXPECT_TRUE(calendar.hasPendingWrite());
    ASSERT_TRUE(waitUntil([&] { return written.count() > 0; }));
    // The add and the toggle together produce a single write.
    EXPECT_EQ(written.count(), 1); // one write for the burst
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    // The file on disk must equal the bytes the service would generate now.
    EXPECT_EQ(bytes, calendar.calendarBytes());
    EXPECT_TRUE(bytes.contains("UID:b-i1@kavrel"));
    // Only the calendar file is in the folder, with no temporary file left behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              QStringList{QString::fromLatin1(kFileName)});

    // A reload that changes nothing leaves the file alone.
    const QDateTime modified = QFileInfo(path).lastModified();
    repository.reloadAfterSync();
    calendar.flush();
    EXPECT_EQ(written.count(), 1);
    // The unchanged modification time shows the file was not rewritten.
    EXPECT_EQ(QFileInfo(path).lastModified(), modified);

    // The rewrite replaces the file as a whole (a temporary file renamed over it): a second
    // name of the old file still holds the old calendar, never a half-written one.
    const QString oldName = folder.filePath(QStringLiteral("old.ics"));
    std::error_code linkError;
    // A hard link gives the current file a second name; if the rewrite edited the file in place,
    // the link would see the new content too.
    std::filesystem::create_hard_link(path.toStdU16String(), oldName.toStdU16String(), linkError);
    ASSERT_FALSE(linkError) << linkError.message();
    repository.toggleInstallmentPaid(QStringLiteral("a-i1"), true);
    calendar.flush();
    EXPECT_EQ(written.count(), 2);
    QFile old(oldName);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The link still holds the earlier calendar, so the rewrite replaced the file under its name
    // instead of editing it.
    EXPECT_EQ(old.readAll(), bytes);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), calendar.calendarBytes());
    file.close();

    // A folder that has gone says why and changes nothing else.
    QSignalSpy failed(&calendar, &CalendarFileService::writeFailed);
    // Pointing the setting at a missing folder makes the next write fail.
    services->settings().set(SettingKeys::calendarFileFolder,
                             folder.filePath(QStringLiteral("gone")));
    repository.toggleInstallmentPaid(QStringLiteral("a-i2"), true);
    calendar.flush();
    // One failure signal, no new write signal, and the files in the folder unchanged.
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(written.count(), 2);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              (QStringList{QString::fromLatin1(kFileName), QStringLiteral("old.ics")}));

    calendar.disable();
    repository.toggleInstallmentPaid(QStringLiteral("a-i3"), true);
    // Once disabled, changes no longer schedule a write.
    EXPECT_FALSE(calendar.hasPendingWrite());
}
