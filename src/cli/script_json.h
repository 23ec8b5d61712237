#pragma once

#include "data/models/category.h"
#include "data/models/payment_item.h"
#include "data/models/row_map.h"

#include <optional>

// The JSON that kavrelctl prints for scripts (--json). Unlike the backup and sync documents,
// whose stored shape other programs read, it is made for jq and the like: booleans are
// true/false, lists are arrays, every date and time is ISO 8601 in local time with its offset
// ("2025-03-15T10:00:00+03:00", whole seconds) and amounts are numbers rounded to the
// currency's minor unit. Keys keep the names and order of the records.
namespace script_json {

// "2025-03-15T10:00:00+03:00", or null.
RowMap dateTime(const std::optional<DateTime>& value);
// Rounded to the minor unit of `currency`.
RowMap amount(double value, const QString& currency);

RowMap installment(const Installment& installment, const QString& currency);
RowMap reminder(const Reminder& reminder);
// The plan with its "installments" and "reminders".
RowMap item(const PaymentItem& item);
RowMap category(const Category& category);

} // namespace script_json
