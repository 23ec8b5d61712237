/*
 * Builds payment items for tests. makeItem gives every item `count` instalments of 100, due one
 * month apart from `firstDue`, and one reminder per threshold for each instalment, stored on the
 * item and not on the instalment. Every id is derived from the item id. makeRichPlan starts from
 * makeItem and overwrites some fields.
 */
#include "support/record_builders.h"

#include "core/utils/clock.h"

// For id "a", count 2 and thresholds {7, 0}, the instalments are "a-i1" and "a-i2", and the
// reminders are "a-i1-r7", "a-i1-r0", "a-i2-r7" and "a-i2-r0".
PaymentItem makeItem(const QString& id, int count, QDate firstDue, QList<int> thresholds) {
    PaymentItem item;
    item.id = id;
    item.title = QStringLiteral("Plan ") + id;
    item.categoryId = QStringLiteral("cat_arac");
    item.totalAmount = 100.0 * count;
    item.period = PaymentPeriod::customInstallments;
    item.installmentCount = count;
    item.reminderThresholds = thresholds;
    item.startDate = DateTime::local(firstDue);
    item.createdAt = Clock::nowUtc();
    item.updatedAt = item.createdAt;
    for (int n = 1; n <= count; ++n) {
        Installment installment;
        installment.id = id + QStringLiteral("-i") + QString::number(n);
        installment.paymentItemId = id;
        installment.installmentNumber = n;
        installment.totalInstallments = count;
        installment.amount = 100;
        installment.dueDate = DateTime::local(firstDue.addMonths(n - 1));
        installment.updatedAt = item.updatedAt;
        for (int days : thresholds) {
            Reminder reminder;
            reminder.id = installment.id + QStringLiteral("-r") + QString::number(days);
            reminder.installmentId = installment.id;
            reminder.paymentItemId = id;
            reminder.daysBefore = days;
            // The second argument is 9 h 30 min in microseconds. A due date of 2025-01-15 with
            // days 7 gives 2025-01-08 at that time.
            reminder.scheduledDate = DateTime::local(installment.dueDate.date().addDays(-days),
                                                     9LL * 3600 * 1000000 + 30LL * 60 * 1000000);
            reminder.updatedAt = item.updatedAt;
            item.reminders.append(reminder);
        }
        item.installments.append(installment);
    }
    return item;
}

PaymentItem makeRichPlan() {
    // Four thresholds on six instalments make 24 reminders.
    PaymentItem item = makeItem(QStringLiteral("kasko"), 6, QDate(2025, 1, 15), {30, 7, 1, 0});
    item.title = QStringLiteral("Kasko Poliçesi 2025");
    item.subCategory = QStringLiteral("Kasko");
    item.notes = QStringLiteral("Poliçe No: 123-456, Acente: Örnek Sigorta");
    item.endDate = DateTime::local(2025, 6, 15);
    item.dueDayOfMonth = 15;
    // The sixth instalment becomes 180, so the total is set to 5 × 100 + 180 = 680 to keep it
    // equal to the instalment sum.
    item.installments[5].amount = 180;
    item.totalAmount = 680;
    return item;
}
