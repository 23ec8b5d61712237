#pragma once

#include "core/utils/date_time.h"
#include "data/models/payment_item.h"

#include <QDate>

#include <optional>

// A new instalment amount from a date on: a subscription or a bill that went up (or down).
// Pure functions over values; the repository saves the result as one journaled change.
namespace PriceChange {

// The date a change takes effect from unless the user picks another: the due date of the
// next instalment that is neither paid nor cancelled; absent when there is none.
std::optional<QDate> defaultEffectiveDate(const PaymentItem& item);

// How many instalments a change from `effective` on would reprice: the unpaid, not cancelled
// ones due on or after that day.
int affectedCount(const PaymentItem& item, QDate effective);

// The item with those instalments at `newAmount` (their updatedAt = `now`); paid and cancelled
// instalments keep their amounts, reminders stay as they are. The total follows by the
// difference (from the instalments' sum when the plan had none), updatedAt = `now`. Throws
// KavrelError with a message for the user when the amount is not a positive number or no
// instalment would change.
PaymentItem applied(const PaymentItem& item, double newAmount, QDate effective,
                    const DateTime& now);

} // namespace PriceChange
