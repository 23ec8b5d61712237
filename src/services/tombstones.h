#pragma once

#include "core/utils/date_time.h"

#include <QMap>
#include <QString>

// The deleted-item map: payment item id -> deletion time (ISO 8601 in UTC). It carries
// deletions to the other devices, so a record must outlive any device's time offline; it is
// kept for a fixed time, never cut by count (a cut would let an offline device bring back
// what it no longer names).
namespace tombstones {

using Map = QMap<QString, QString>;

inline constexpr int kKeptDays = 180;

// A deletion time that cannot be read counts as 1970-01-01T00:00:00Z and loses to every real one.
DateTime timeOf(const QString& text);

// Puts `time` in for `id` unless a later deletion of it is already recorded.
void record(Map& map, const QString& id, const DateTime& time);

// Removes the records older than kKeptDays before `now`.
void dropExpired(Map& map, const DateTime& now);

} // namespace tombstones
