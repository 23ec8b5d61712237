#pragma once

#include "data/models/payment_item.h"

// Small records for tests: an item with `count` monthly instalments from `firstDue`,
// each with the given reminder thresholds.
PaymentItem makeItem(const QString& id, int count, QDate firstDue, QList<int> thresholds = {7, 0});

// A six-instalment insurance plan with every field of the detail and form screens filled: a
// sub-category, notes, an end date, four reminder days and one instalment of another amount.
PaymentItem makeRichPlan();
