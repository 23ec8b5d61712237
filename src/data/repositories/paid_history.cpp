/*
 * Lists every paid instalment whose local paid date falls in the given year, with the row data of
 * its plan, latest payment first.
 */
#include "data/repositories/paid_history.h"

#include "data/repositories/item_category.h"

#include <algorithm>

QList<PaidHistoryEntry> paidHistory(const QList<PaymentItem>& items,
                                    const QList<Category>& categories, int year) {
    QList<PaidHistoryEntry> entries;
    for (const PaymentItem& item : items) {
        // Looked up once per item, since every instalment of the item shares the category.
        const std::optional<Category> category = categoryOf(item, categories);
        for (const Installment& installment : item.installments) {
            // A paid instalment without a recorded paid date has no place in the history and is
            // skipped.
            if (!installment.isPaid || !installment.paidDate)
                continue;
            const DateTime paid = installment.paidDate->toLocal();
            if (paid.date().year() != year)
                continue;
            entries.append({item.id, installment.id, item.title, item.currency,
                            installment.installmentNumber, installment.totalInstallments,
                            installment.amount, paid, category});
        }
    }
    // The stable sort keeps item and instalment order among payments with equal timestamps.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const PaidHistoryEntry& a, const PaidHistoryEntry& b) {
                         return a.paidDate > b.paidDate;
                     });
    return entries;
}
