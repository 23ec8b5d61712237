/*
 * Declares Reminder, the record of one reminder date linked to an instalment and to its plan by
 * id, read from and written to row maps.
 */
#pragma once

#include "core/utils/date_time.h"
#include "data/models/row_map.h"

#include <QString>

// One reminder date of an instalment.
struct Reminder {
    QString id;
    QString installmentId;
    QString paymentItemId;
    int daysBefore = 0;
    DateTime scheduledDate;
    bool isTriggered = false;
    bool isCancelled = false;
    DateTime updatedAt;

    RowMap toMap() const;
    static Reminder fromMap(const RowMap& map); // throws FormatError
    Reminder copyWith(DateTime newUpdatedAt) const;

    bool operator==(const Reminder&) const = default;
};
