#pragma once

#include "core/utils/date_time.h"
#include "data/models/category.h"
#include "data/models/payment_item.h"

#include <QList>
#include <QString>

#include <optional>

// One paid instalment of the history, with what its row shows of the plan.
struct PaidHistoryEntry {
    QString itemId;
    QString installmentId;
    QString title;
    QString currency;
    int installmentNumber = 1;
    int totalInstallments = 1;
    double amount = 0;
    DateTime paidDate; // local time
    // The plan's category, or the first category when it has none of them; absent only when
    // there are no categories.
    std::optional<Category> category;
};

// The paid instalments of `items` whose paid date falls in `year` (local time), the latest
// payment first; a paid instalment later cancelled stays.
QList<PaidHistoryEntry> paidHistory(const QList<PaymentItem>& items,
                                    const QList<Category>& categories, int year);
