#pragma once

#include "core/utils/date_time.h"
#include "platform/notifier.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>
#include <map>

// Notifications held in this process until their moment, keyed by number. One timer serves
// them all (a run can hold thousands). Deadlines are wall-clock times and the timer is armed at
// most a minute ahead, because its own clock stops while the machine sleeps: a moment slept
// through fires within a minute of waking. What comes due together fires as one round, earliest
// first: everything slept through, and moments less than kRoundSlackMs apart.
class NotificationTimetable : public QObject {
    Q_OBJECT
public:
    using Entry = ScheduledNotification;
    using FireHandler = std::function<void(QList<Entry> round)>;
    static constexpr qint64 kRoundSlackMs = 1000;

    explicit NotificationTimetable(FireHandler fire, QObject* parent = nullptr);

    // Replaces an entry with the same number.
    void add(int number, NotificationContent content, DateTime at);
    // False when nothing was held under the number.
    bool remove(int number);
    bool contains(int number) const { return m_entries.contains(number); }
    qsizetype size() const { return m_entries.size(); }
    // Removes and answers the entries due up to `limit`, earliest first.
    QList<Entry> takeUntil(DateTime limit);

private:
    struct Held {
        Entry entry;
        qint64 realDueMs; // wall-clock deadline; see add()
    };

    void onTimeout();
    void arm();
    static qint64 realNowMs();

    FireHandler m_fire;
    QHash<int, Held> m_entries;
    std::multimap<qint64, int> m_byDue; // realDueMs -> number
    QTimer m_timer;
};
