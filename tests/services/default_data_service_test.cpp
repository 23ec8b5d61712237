/*
 * Tests the seeding of sample data into an empty store. The fixture fixes the clock at 15 March
 * 2025 10:00 and builds a temporary database, in-memory settings and the service over both.
 * seedDefaultDataIfEmpty returns how many plans it inserted and sets a settings flag. The tests
 * check the due dates derived from the clock, the flag stopping later runs, an existing plan
 * blocking seeding, and a store failure leaving the flag unset.
 */
#include "core/config/setting_keys.h"
#include "core/utils/settings_store.h"
#include "services/default_data_service.h"
#include "support/clock_fixture.h"
#include "support/record_builders.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

namespace {

class DefaultDataTest : public ::testing::Test {
protected:
    // Declared before the database and the service, so it is initialised first and both see the
    // fixed time.
    ScopedClock clock{DateTime::local(2025, 3, 15, 10)};
    TempDatabase db;
    MemorySettingsStore settings;
    DefaultDataService service{db.helper(), settings};

    bool flag() const {
        // An unset flag reads as false.
        return settings.getBool(SettingKeys::hasSeededDefaultData.key()).value_or(false);
    }
    // Records a failure but returns an empty plan, so the test can carry on.
    PaymentItem byTitle(const char* title) {
        for (const PaymentItem& item : db->getAllPaymentItems(true)) {
            if (item.title == QString::fromUtf8(title))
                return item;
        }
        ADD_FAILURE() << "no plan " << title;
        return {};
    }
};

// Takes the first ten characters of the ISO date plus the amount, for example "2025-07-31=2250".
// QString::number prints 2250.0 as "2250".
QStringList dueDays(const PaymentItem& item) {
    QStringList days;
    for (const Installment& i : item.installments)
        days.append(i.dueDate.toIso().left(10) + QLatin1Char('=') + QString::number(i.amount));
    return days;
}

TEST_F(DefaultDataTest, FirstStartSeedsTheSixSamplePlansOn15March2025) {
    EXPECT_EQ(service.seedDefaultDataIfEmpty(), 6);
    EXPECT_TRUE(flag());
    EXPECT_EQ(db->getAllPaymentItems(true).size(), 6);
    EXPECT_EQ(db->getCategories().size(), 4);

    // Nothing is overdue on the first day: January has passed, so the tax starts in July.
    for (const PaymentItem& item : db->getAllPaymentItems(true)) {
        for (const Installment& installment : item.installments)
            EXPECT_GE(installment.daysRemaining(), 0) << item.title.toStdString();
    }
    const PaymentItem mtv = byTitle("Motorlu Taşıtlar Vergisi (MTV)");
    EXPECT_EQ(dueDays(mtv), (QStringList{"2025-07-31=2250", "2026-01-31=2250"}));
    EXPECT_FALSE(mtv.startDate);
    EXPECT_EQ(mtv.installmentMonths, (QList<int>{7, 1}));
    EXPECT_EQ(mtv.notes, QStringLiteral("Plaka: 34 ABC 123"));
    EXPECT_EQ(mtv.createdAt.toIso(), QStringLiteral("2025-03-15T07:00:00.000Z"));
    EXPECT_EQ(mtv.reminders.size(), 8);

    EXPECT_EQ(dueDays(byTitle("Zorunlu Trafik Sigortası")), QStringList{"2025-03-15=6200"});
    const PaymentItem inspection = byTitle("TÜVTÜRK Araç Muayenesi");
    EXPECT_EQ(dueDays(inspection), QStringList{"2026-06-20=1820"});
    EXPECT_EQ(inspection.startDate, DateTime::local(2026, 6, 20));
    EXPECT_TRUE(inspection.isAutoRenew);
    EXPECT_EQ(inspection.subCategory, QStringLiteral("Egzoz / Muayene"));
    EXPECT_EQ(dueDays(byTitle("Emlak Vergisi")),
              (QStringList{"2025-05-31=1400", "2025-11-30=1400"}));

    const PaymentItem chatgpt = byTitle("ChatGPT Plus Aboneliği");
    ASSERT_EQ(chatgpt.installments.size(), 12);
    EXPECT_EQ(chatgpt.currency, QStringLiteral("USD"));
    EXPECT_EQ(chatgpt.installments.first().dueDate, DateTime::local(2025, 3, 20));
    EXPECT_EQ(chatgpt.installments.last().dueDate, DateTime::local(2026, 2, 20));
    EXPECT_EQ(chatgpt.installments.first().amount, 20.0);
    // Reminders made with 3, 1, 0 although the stored thresholds are 30, 7, 1, 0.
    EXPECT_EQ(chatgpt.reminders.size(), 36);
    EXPECT_EQ(chatgpt.reminderThresholds, (QList<int>{30, 7, 1, 0}));

    // The 5th has passed in March: the subscription starts in April.
    const PaymentItem netflix = byTitle("Netflix Özel Plan");
    EXPECT_EQ(netflix.installments.first().dueDate, DateTime::local(2025, 4, 5));
    EXPECT_DOUBLE_EQ(netflix.installments.first().amount, 299.99);
    EXPECT_EQ(netflix.categoryId, QStringLiteral("cat_digera"));

    // Stops even though plans already exist.
    EXPECT_EQ(service.seedDefaultDataIfEmpty(), 0); // the flag stops a second run
    EXPECT_EQ(db->getAllPaymentItems(true).size(), 6);
}

TEST_F(DefaultDataTest, SeedingLateInTheYearMovesListedMonthsToNextYear) {
    // Seeding on 20 December moves every listed month that has already passed into 2026.
    clock.set(DateTime::local(2025, 12, 20, 10));
    service.seedDefaultDataIfEmpty();
    EXPECT_EQ(dueDays(byTitle("Motorlu Taşıtlar Vergisi (MTV)")),
              (QStringList{"2026-01-31=2250", "2026-07-31=2250"}));
    EXPECT_EQ(dueDays(byTitle("Emlak Vergisi")),
              (QStringList{"2026-05-31=1400", "2026-11-30=1400"}));
    EXPECT_EQ(dueDays(byTitle("Zorunlu Trafik Sigortası")), QStringList{"2026-01-15=6200"});
    // The monthly subscription starts on the clock's own day.
    EXPECT_EQ(byTitle("ChatGPT Plus Aboneliği").installments.first().dueDate,
              DateTime::local(2025, 12, 20));
    EXPECT_EQ(db->getAllPaymentItems(true).size(), 6);
}

TEST_F(DefaultDataTest, ExistingPlanArchivedOrNotPreventsSeedingButSetsTheFlag) {
    // Even an archived plan counts as existing data.
    PaymentItem archived = makeItem(QStringLiteral("old"), 1, {2024, 1, 1});
    archived.isArchived = true;
    db->insertPaymentItem(archived);
    EXPECT_EQ(service.seedDefaultDataIfEmpty(), 0);
    EXPECT_TRUE(flag());
    EXPECT_EQ(db->getAllPaymentItems(true).size(), 1);
}

TEST_F(DefaultDataTest, AfterADataResetNoSamplePlansComeBack) {
    service.seedDefaultDataIfEmpty();
    // Clearing the plans leaves the flag set and the categories in place.
    db->clearAllData();
    EXPECT_EQ(service.seedDefaultDataIfEmpty(), 0);
    EXPECT_TRUE(db->getAllPaymentItems(true).isEmpty());
    EXPECT_EQ(db->getCategories().size(), 4);
}

TEST_F(DefaultDataTest, StoreFailureLeavesTheFlagUnset) {
    QTemporaryDir dir;
    // A directory path cannot be opened as a database, so seeding throws before the flag is
    // written.
    SqliteHelper broken(dir.path());
    DefaultDataService failing(broken, settings);
    EXPECT_ANY_THROW(failing.seedDefaultDataIfEmpty());
    EXPECT_FALSE(flag());
}

} // namespace
