/*
 * Keeps a map from deleted item ids to their UTC ISO deletion times. record keeps the latest time
 * per id, and dropExpired prunes records by age, reading each stored time through timeOf.
 */
#include "services/tombstones.h"

#include <iterator>

namespace tombstones {

DateTime timeOf(const QString& text) {
    return DateTime::parse(text).value_or(DateTime());
}

void record(Map& map, const QString& id, const DateTime& time) {
    const auto existing = map.find(id);
    if (existing == map.end())
        map.insert(id, time.toUtc().toIso());
    else if (timeOf(*existing) < time)
        *existing = time.toUtc().toIso();
}

void dropExpired(Map& map, const DateTime& now) {
    const DateTime oldestKept = now.addMicros(-qint64(kKeptDays) * DateTime::kMicrosPerDay);
    for (auto it = map.begin(); it != map.end();)
        it = timeOf(it.value()) < oldestKept ? map.erase(it) : std::next(it);
}

} // namespace tombstones
