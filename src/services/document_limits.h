#pragma once

#include "data/models/category.h"
#include "data/models/payment_item.h"
#include "data/models/record_limits.h"

// What a backup or sync document may hold, beyond the reader's own limits (json_reader.h):
// far above one person's plans, low enough that no document makes a restore, a merge or a
// later renewal allocate without bound.
namespace document_limits {

inline constexpr int kMaxItems = record_limits::kMaxItems;
inline constexpr int kMaxCategories = record_limits::kMaxCategories;

// Throws FormatError naming the plan when it has no id or title, or holds more instalments,
// reminders, months or reminder thresholds than generation would make (schedule_generation.h).
void checkItem(const PaymentItem& item);
// Throws FormatError when the category has no id.
void checkCategory(const Category& category);

} // namespace document_limits
