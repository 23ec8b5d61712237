#include "services/default_data_service.h"

#include "core/config/setting_keys.h"
#include "core/utils/clock.h"
#include "core/utils/settings_store.h"
#include "core/utils/uuid.h"
#include "data/database/sqlite_helper.h"
#include "data/repositories/schedule_generation.h"

namespace {

struct SamplePlan {
    const char* title;
    const char* categoryId;
    const char* subCategory;
    double total;
    const char* currency;
    PaymentPeriod period;
    int count;
    QList<int> months;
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
    item.reminderThresholds = {30, 7, 1, 0};
    item.createdAt = seededAt.toUtc();
    item.updatedAt = seededAt.toUtc();

    // Plans without a stored start take the seeding moment; the insurance falls in its month.
    const DateTime scheduleStart = item.startDate.value_or(seededAt);
    item.installments = generateInstallments(item.id, plan.period, plan.count, plan.months,
                                             plan.dueDay, plan.total, scheduleStart);
    item.reminders = generateReminders(item.id, item.installments, plan.reminderThresholds);
    return item;
}

} // namespace

DefaultDataService::DefaultDataService(SqliteHelper& database, SettingsStore& settings)
    : m_database(database)
    , m_settings(settings) {}

int DefaultDataService::seedDefaultDataIfEmpty() {
    if (m_settings.value(SettingKeys::hasSeededDefaultData))
        return 0;
    int inserted = 0;
    if (m_database.getAllPaymentItems(true).isEmpty()) {
        const DateTime seededAt = Clock::now();
        for (const SamplePlan& plan : samplePlans()) {
            m_database.insertPaymentItem(makeSample(plan, seededAt));
            ++inserted;
        }
    }
    m_settings.set(SettingKeys::hasSeededDefaultData, true);
    return inserted;
}
