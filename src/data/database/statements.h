#pragma once

#include "data/models/installment.h"
#include "data/models/payment_item.h"
#include "data/models/reminder.h"
#include "data/models/row_map.h"

namespace sqlite {
class Database;
}

// Row-map writes; the column list comes from the map's keys (our own record keys, never
// outside input), the values are bound as parameters.
namespace statements {

void insertOrReplace(sqlite::Database& db, const char* table, const RowMap& map);
void updateById(sqlite::Database& db, const char* table, const RowMap& map);

// The same rows as insertOrReplace of the record's toMap(), bound straight from the record:
// a restore or a renewal writes hundreds of thousands of them, and a row map each cost more
// than the write.
void insertOrReplace(sqlite::Database& db, const Installment& installment);
void insertOrReplace(sqlite::Database& db, const Reminder& reminder);
// The plan's own row, without its instalments and reminders.
void insertOrReplace(sqlite::Database& db, const PaymentItem& item);

} // namespace statements
