// kavrelctl snooze: the notification's "Yarın Hatırlat" for scripts.

#include "data/database/reminder_snooze_store.h"
#include "data/database/sqlite_helper.h"
#include "support/kavrelctl_run.h"
#include "support/record_builders.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SnoozeCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test starts the built program as a separate process, so a missing binary stops the
        // test here instead of showing up as a confusing failure in each case.
        ASSERT_TRUE(QFileInfo::exists(kavrelctlPath())) << "kavrelctl not built next to the tests";
        // Builds plan "a" with three instalments, which the tests address as a-i1, a-i2 and a-i3,
        // and stores it before any command runs, so each test starts from this same fresh
        // database.
        PaymentItem item = makeItem(QStringLiteral("a"), 3, QDate(2025, 3, 18));
        // Gives a-i2 its own alert time of 14:15. A snooze keeps that time of day, so the second
        // case expects 16.03.2025 14:15 rather than 09:30.
        item.installments[1].customAlertDate = DateTime::local(2025, 4, 16, 14, 15);
        // Marks a-i3 as paid, which the refusal test expects to be turned down with "Taksit zaten
        // ödenmiş".
        item.installments[2].isPaid = true;
        SqliteHelper(databasePath()).insertPaymentItem(item);
    }

    QString databasePath() const { return m_dir.filePath(QStringLiteral("kavrel.db")); }

    // The two prepends put "--data-dir <dir>" in front of the caller's arguments in that order.
    // KAVREL_NOW pins "now" to 2025-03-15 10:00, so "tomorrow" is always 16.03 and the checks for
    // past dates give the same result on every run.
    CliRun run(QStringList args) {
        args.prepend(m_dir.path());
        args.prepend(QStringLiteral("--data-dir"));
        return runKavrelctl(
            args, {{QStringLiteral("KAVREL_NOW"), QStringLiteral("2025-03-15T10:00:00")}});
    }

    // Reads the stored snooze straight from the database, apart from what the command printed. An
    // empty optional means no snooze was written.
    std::optional<DateTime> snoozedUntil(const QString& installmentId) {
        SqliteHelper store(databasePath());
        return ReminderSnoozeStore(store).until(installmentId);
    }

    QTemporaryDir m_dir;
};

// The cases share one database and run in order, so the last case has to overwrite the snooze that
// the third case set on a-i1.
TEST_F(SnoozeCommand, PutsOffToTomorrowsReminderTimeOrTheGivenMoment) {
    struct Case {
        QStringList args;
        const char* installment;
        DateTime until;
        const char* printed;
    };
    // Trace: a-i1 has no own alert time, so with no --until it moves to 16.03 at 09:30. A
    // date-only --until such as 2025-03-20 keeps 09:30, and a full moment such as 18:45 is used as
    // given.
    const Case cases[] = {
        {{}, "a-i1", DateTime::local(2025, 3, 16, 9, 30), "Plan a, 16.03.2025 09:30"},
        // The instalment's own alert time.
        {{}, "a-i2", DateTime::local(2025, 3, 16, 14, 15), "Plan a, 16.03.2025 14:15"},
        {{QStringLiteral("--until"), QStringLiteral("2025-03-20")},
         "a-i1",
         DateTime::local(2025, 3, 20, 9, 30),
         "Plan a, 20.03.2025 09:30"},
        // Again: the later snooze replaces the earlier one.
        {{QStringLiteral("--until"), QStringLiteral("2025-03-20T18:45")},
         "a-i1",
         DateTime::local(2025, 3, 20, 18, 45),
         "Plan a, 20.03.2025 18:45"},
    };
    for (const Case& c : cases) {
        const QString id = QString::fromUtf8(c.installment);
        const CliRun result = run(QStringList{QStringLiteral("snooze"), id} + c.args);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(result.out.trimmed(),
                  QStringLiteral("Hatırlatma ertelendi: ") + QString::fromUtf8(c.printed));
        // Checking the stored value as well as the printed line catches a run that prints success
        // but saves nothing.
        EXPECT_EQ(snoozedUntil(id), c.until) << c.args.join(u' ').toStdString();
    }
}

// Usage errors must exit 2 and lookup or state errors must exit 1, each with the given message on
// stderr.
TEST_F(SnoozeCommand, RefusesWhatCannotBePutOff) {
    struct Case {
        QStringList args;
        int exitCode;
        const char* message;
    };
    // 2025-03-14 lies before KAVREL_NOW, and 2025-03-15T09:59 is one minute before 10:00, so both
    // count as the past. 2025-02-30 and "yarın" fail to parse at all.
    const Case cases[] = {
        {{}, 2, "eksik argüman"},
        {{QStringLiteral("a-i1"), QStringLiteral("a-i2")}, 2, "fazla argüman"},
        {{QStringLiteral("a-i1"), QStringLiteral("--until"), QStringLiteral("2025-02-30")},
         2,
         "geçersiz tarih"},
        {{QStringLiteral("a-i1"), QStringLiteral("--until"), QStringLiteral("yarın")},
         2,
         "geçersiz tarih"},
        {{QStringLiteral("a-i1"), QStringLiteral("--until"), QStringLiteral("2025-03-14")},
         2,
         "tarih gelecekte olmalı"},
        {{QStringLiteral("a-i1"), QStringLiteral("--until"), QStringLiteral("2025-03-15T09:59")},
         2,
         "tarih gelecekte olmalı"},
        {{QStringLiteral("nope")}, 1, "taksit bulunamadı: nope"},
        {{QStringLiteral("a-i3")}, 1, "Taksit zaten ödenmiş"},
    };
    for (const Case& c : cases) {
        const CliRun result = run(QStringList{QStringLiteral("snooze")} + c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.message))) << result.err.toStdString();
    }
    // After every refusal, nothing may be stored for a-i1 or a-i3: a failed command writes no
    // snooze.
    EXPECT_FALSE(snoozedUntil(QStringLiteral("a-i1")));
    EXPECT_FALSE(snoozedUntil(QStringLiteral("a-i3")));
}

} // namespace
