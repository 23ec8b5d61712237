#pragma once

#include "data/models/payment_item.h"

// Small records for tests: an item with `count` monthly instalments from `firstDue`,
// each with the given reminder thresholds.
PaymentItem makeItem(const QString& id, int count, QDate firstDue, QList<int> thresholds = {7, 0});
