#include "dataset_generator.h"

#include "core/utils/uuid.h"
#include "data/database/sqlite_helper.h"

#include <QRandomGenerator>

namespace {

constexpr PaymentPeriod kPeriods[] = {PaymentPeriod::oneTime, PaymentPeriod::monthly,
                                      PaymentPeriod::yearly, PaymentPeriod::everyTwoYears,
                                      PaymentPeriod::customInstallments};
const char* const kCurrencies[] = {"TRY", "TRY", "TRY", "USD", "EUR"};
const char* const kCategories[] = {"cat_arac", "cat_daire", "cat_ai", "cat_digera"};
const QList<int> kThresholds{30, 7, 1, 0};

} // namespace

QList<PaymentItem> generatePlans(int count, quint32 seed) {
    QRandomGenerator random(seed);
    const DateTime base = DateTime::utc(QDate(2024, 1, 1));
    QList<PaymentItem> plans;
    plans.reserve(count);
    for (int p = 0; p < count; ++p) {
        PaymentItem item;
        item.id = newUuid();
        item.title = QStringLiteral("Plan %1").arg(p);
        item.categoryId = QString::fromLatin1(kCategories[random.bounded(4)]);
        item.period = kPeriods[random.bounded(5)];
        const bool single =
            item.period == PaymentPeriod::oneTime || item.period == PaymentPeriod::everyTwoYears;
        item.installmentCount = single ? 1 : 1 + int(random.bounded(36));
        item.totalAmount = 100.0 + random.bounded(50000);
        item.currency = QString::fromLatin1(kCurrencies[random.bounded(5)]);
        item.dueDayOfMonth = 1 + int(random.bounded(28));
        item.isAutoRenew = random.bounded(4) == 0;
        const QDate start = QDate(2024, 1, 1).addDays(random.bounded(900));
        item.startDate = DateTime::local(start);
        item.notes = QStringLiteral("Not %1").arg(p);
        item.reminderThresholds = kThresholds;
        item.isArchived = random.bounded(20) == 0;
        item.isStopped = random.bounded(25) == 0;
        item.createdAt = base.addSecs(qint64(p) * 3600);
        item.updatedAt = item.createdAt;
        for (int n = 1; n <= item.installmentCount; ++n) {
            Installment installment;
            installment.id = newUuid();
            installment.paymentItemId = item.id;
            installment.installmentNumber = n;
            installment.totalInstallments = item.installmentCount;
            installment.amount = *item.totalAmount / item.installmentCount;
            installment.dueDate = DateTime::local(start.addMonths(n - 1));
            installment.isPaid =
                installment.dueDate.date() < QDate(2025, 3, 1) && random.bounded(3) != 0;
            if (installment.isPaid)
                installment.paidDate = installment.dueDate.toUtc();
            installment.updatedAt = item.updatedAt;
            for (int days : kThresholds) {
                Reminder reminder;
                reminder.id = newUuid();
                reminder.installmentId = installment.id;
                reminder.paymentItemId = item.id;
                reminder.daysBefore = days;
                reminder.scheduledDate =
                    DateTime::local(installment.dueDate.date().addDays(-days), 34'200'000'000LL);
                reminder.isCancelled = installment.isPaid;
                reminder.updatedAt = item.updatedAt;
                item.reminders.append(reminder);
            }
            item.installments.append(installment);
        }
        plans.append(std::move(item));
    }
    return plans;
}

void writePlans(SqliteHelper& store, const QList<PaymentItem>& plans) {
    store.runInTransaction([&] {
        for (const PaymentItem& item : plans)
            store.insertPaymentItem(item, true);
    });
}
