#pragma once

#include "core/utils/date_time.h"
#include "data/models/payment_item.h"

#include <QList>

// What a data set costs in stored records (instalments and reminders), now and once its
// due renewals have run, against the limits of record_limits.h.
namespace record_budget {

// Instalments and reminders the plan holds.
qsizetype recordsOf(const PaymentItem& item);
// At most what renewing the plan writes: the new period's instalments and reminders and the
// finished period kept as a plan of its own.
qsizetype renewalRecordsOf(const PaymentItem& item);

struct Need {
    qsizetype stored = 0;  // the records as they are
    qsizetype renewal = 0; // what the plans due for renewal at `now` would add
};
Need of(const QList<PaymentItem>& items, const DateTime& now);

// Throws FormatError with a Turkish reason when the data set would pass a limit: more than
// one renewal pass may write, or more than the data set may hold.
void check(const Need& need);

// Throws FormatError when a text of the plan (its own or one of its instalments') is longer than a
// document may hold, so the plan could not be restored.
void checkTexts(const PaymentItem& item);

} // namespace record_budget
