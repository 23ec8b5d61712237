/*
 * Seeds the sample plans on first run. seedDefaultDataIfEmpty checks a settings flag, then checks
 * whether payment_items holds any row. When it holds none, it builds each plan with makeSample
 * from one shared seeding time and inserts it. makeSample copies a SamplePlan into a PaymentItem,
 * moves the schedule start so no instalment falls before the seeding day, and generates the
 * instalments and reminders. The flag is set even when plans already existed, so a store that held
 * plans is never seeded later.
 */
#include "services/default_data_service.h"

#include "core/config/setting_keys.h"
#include "core/utils/clock.h"
#include "core/utils/settings_store.h"
#include "core/utils/uuid.h"
#include "data/database/sqlite.h"
#include "data/database/sqlite_helper.h"
#include "data/repositories/schedule_generation.h"

#include <QDate>

#include <algorithm>

namespace {

// One row of the sample table; every string is a UTF-8 literal converted with fromUtf8.
struct SamplePlan {
    const char* title;
    const char* categoryId;
    const char* subCategory;
    double total;
    const char* currency;
    PaymentPeriod period;
    int count;
    // Months of the year for custom instalment plans; empty for the fixed periods.
    QList<int> months;
    // May exceed a month's length; clampedDay caps it when the first due month is chosen.
    int dueDay;
    bool autoRenew;
    bool startsNextYearInJune; // stored start date 20 June of next year, else none
    const char* notes;
    QList<int> reminderThresholds; // used to make the reminders; the stored list is 30, 7, 1, 0
};

QList<SamplePlan> samplePlans() {
    using P = PaymentPeriod;
    return {
        {"Motorlu Taşıtlar Vergisi (MTV)",
         "cat_arac",
         "Motorlu Taşıtlar Vergisi (MTV)",
         4500,
         "TRY",
         P::customInstallments,
         2,
         {1, 7},
         31,
         false,
         false,
         "Plaka: 34 ABC 123",
         {30, 7, 1, 0}},
        {"Zorunlu Trafik Sigortası",
         "cat_arac",
         "Zorunlu Trafik Sigortası",
         6200,
         "TRY",
         P::yearly,
         1,
         {},
         15,
         false,
         false,
         "Poliçe No: TR-987654321",
         {30, 7, 1, 0}},
        {"TÜVTÜRK Araç Muayenesi",
         "cat_arac",
         "Egzoz / Muayene",
         1820,
         "TRY",
         P::everyTwoYears,
         1,
         {},
         20,
         true,
         true,
         "2 Yılda Bir Dönemsel Muayene & Egzoz Ölçümü",
         {30, 7, 1, 0}},
        {"Emlak Vergisi",
         "cat_daire",
         "Emlak Vergisi",
         2800,
         "TRY",
         P::customInstallments,
         2,
         {5, 11},
         31,
         false,
         false,
         "Belediye Sicil No: 123456",
         {30, 7, 1, 0}},
        {"ChatGPT Plus Aboneliği",
         "cat_ai",
         "ChatGPT Plus",
         240,
         "USD",
         P::monthly,
         12,
         {},
         20,
         true,
         false,
         "OpenAI Hesabı",
         {3, 1, 0}},
        {"Netflix Özel Plan",
         "cat_digera",
         "Netflix",
         3599.88,
         "TRY",
         P::monthly,
         12,
         {},
         5,
         true,
         false,
         "Aylık otomatik çekim",
         {3, 1, 0}},
    };
}

// Example: clampedDay(2025, 2, 31) gives 28 February 2025.
QDate clampedDay(int year, int month, int day) {
    return QDate(year, month, std::min(day, QDate(year, month, 1).daysInMonth()));
}

PaymentItem makeSample(const SamplePlan& plan, const DateTime& seededAt) {
    PaymentItem item;
    item.id = newUuid();
    item.title = QString::fromUtf8(plan.title);
    item.categoryId = QString::fromUtf8(plan.categoryId);
    item.subCategory = QString::fromUtf8(plan.subCategory);
    item.totalAmount = plan.total;
    item.currency = QString::fromUtf8(plan.currency);
    item.period = plan.period;
    item.installmentCount = plan.count;
    item.installmentMonths = plan.months;
    item.dueDayOfMonth = plan.dueDay;
    item.isAutoRenew = plan.autoRenew;
    if (plan.startsNextYearInJune)
        item.startDate = DateTime::local(seededAt.date().year() + 1, 6, 20);
    item.notes = QString::fromUtf8(plan.notes);
    // The stored list is the same for every plan, while the reminders are generated from
    // plan.reminderThresholds.
    item.reminderThresholds = {30, 7, 1, 0};
    item.createdAt = seededAt.toUtc();
    item.updatedAt = seededAt.toUtc();

    // A new user should see a plausible plan, not instalments overdue on the first day: each
    // schedule starts at its first due date on or after the seeding day (the month list turns
    // round to the next listed month, or to next year).
    const QDate today = seededAt.date();
    DateTime scheduleStart = item.startDate.value_or(seededAt);
    QList<int> months = plan.months;
    if (!item.startDate && !months.isEmpty()) {
        // Example, due day 31 and months {1, 7}, seeded 10 March: 31 January is past, so first =
        // 1; 31 July is not, so the loop stops.
        qsizetype first = 0;
        while (first < months.size() &&
               clampedDay(today.year(), months[first], plan.dueDay) < today)
            ++first;
        if (first == months.size())
            scheduleStart = DateTime::local(today.year() + 1, 1, 1);
        else
            std::rotate(months.begin(), months.begin() + first, months.end());
        item.installmentMonths = months;
    } else if (!item.startDate && clampedDay(today.year(), today.month(), plan.dueDay) < today) {
        // Fixed periods: seeded 25 March with due day 5, 5 March is past, so the start becomes 1
        // April; December rolls over to January of next year.
        const QDate nextMonth = QDate(today.year(), today.month(), 1).addMonths(1);
        scheduleStart = DateTime::local(nextMonth.year(), nextMonth.month(), 1);
    }
    // The rotated month list is passed here; for fixed periods it is empty.
    item.installments = generateInstallments(item.id, plan.period, plan.count, months, plan.dueDay,
                                             plan.total, scheduleStart);
    item.reminders = generateReminders(item.id, item.installments, plan.reminderThresholds);
    return item;
}

} // namespace

namespace {

// Archived plans count too; one row is enough to know, the plans themselves are not read.
bool holdsAnyPlan(SqliteHelper& store) {
    sqlite::Statement& statement = store.database().prepare("SELECT 1 FROM payment_items LIMIT 1");
    const bool any = statement.step();
    // Reset after its single step, so the prepared statement, held by the database, starts over on
    // its next use.
    statement.reset();
    return any;
}

} // namespace

DefaultDataService::DefaultDataService(SqliteHelper& database, SettingsStore& settings)
    : m_database(database)
    , m_settings(settings) {}

int DefaultDataService::seedDefaultDataIfEmpty() {
    // Once the flag is set, the database is not even read.
    if (m_settings.value(SettingKeys::hasSeededDefaultData))
        return 0;
    int inserted = 0;
    if (!holdsAnyPlan(m_database)) {
        // One timestamp for all plans, so they share their creation time and their base day.
        const DateTime seededAt = Clock::now();
        for (const SamplePlan& plan : samplePlans()) {
            // A failing insert throws out of the loop before the flag is set; plans inserted
            // before it are not removed here.
            m_database.insertPaymentItem(makeSample(plan, seededAt));
            ++inserted;
        }
    }
    // Reached whether or not anything was inserted.
    m_settings.set(SettingKeys::hasSeededDefaultData, true);
    return inserted;
}
