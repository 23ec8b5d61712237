#pragma once

#include "data/models/category.h"
#include "data/models/payment_item.h"

#include <QList>

class SqliteHelper;

// Synthetic data sets for benchmarks: the same seed gives the same plans. Mixed periods,
// 1–36 instalments, four reminders per instalment, some paid, a few archived or stopped.
QList<PaymentItem> generatePlans(int count, quint32 seed = 20250315);

// Writes the plans into the store (remote writes: no journal), all in one transaction.
void writePlans(SqliteHelper& store, const QList<PaymentItem>& plans);
