#pragma once

#include "data/models/category.h"
#include "data/models/payment_item.h"

#include <QList>

#include <optional>

// The item's category, or the first category when the item's is not loaded.
std::optional<Category> categoryOf(const PaymentItem& item, const QList<Category>& categories);
