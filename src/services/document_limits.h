#pragma once

#include "data/models/payment_item.h"

// What a backup or sync document may hold, beyond the reader's own limits (json_reader.h):
// far above one person's plans, low enough that no document makes a restore, a merge or a
// later renewal allocate without bound.
namespace document_limits {

inline constexpr int kMaxItems = 100'000;
inline constexpr int kMaxCategories = 10'000;

// Throws FormatError naming the plan when it holds more instalments, reminders, months or
// reminder thresholds than generation would make (schedule_generation.h).
void checkItem(const PaymentItem& item);

} // namespace document_limits
