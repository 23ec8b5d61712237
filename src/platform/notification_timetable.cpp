/*
 * Holds scheduled notifications in two structures kept in step: m_entries maps each number to its
 * entry and wall-clock deadline, and m_byDue orders the numbers by that deadline. add, remove,
 * takeUntil and onTimeout change both and then re-arm the single-shot timer. Its timeout gathers
 * one round of due entries and hands it to the fire handler.
 */
#include "platform/notification_timetable.h"

#include "core/utils/clock.h"

#include <QDateTime>

#include <algorithm>

namespace {
constexpr qint64 kMaxArmMs = 60 * 1000;
}

NotificationTimetable::NotificationTimetable(FireHandler fire, QObject* parent)
    : QObject(parent)
    , m_fire(std::move(fire)) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &NotificationTimetable::onTimeout);
}

qint64 NotificationTimetable::realNowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

void NotificationTimetable::add(int number, NotificationContent content, DateTime at) {
    remove(number);
    // The program's clock may be frozen or shifted (KAVREL_NOW, tests); the distance to the
    // moment is taken from it once and then counted on the wall clock.
    const qint64 distanceMs = (at.toEpochMicros() - Clock::now().toEpochMicros()) / 1000;
    // A moment already past gives a distance of zero and so comes due at once. For example, a
    // moment 90 s ahead on the program clock is due 90 000 ms after the current wall-clock time.
    const qint64 realDue = realNowMs() + std::max<qint64>(0, distanceMs);
    m_entries.insert(number, Held{Entry{number, std::move(content), at}, realDue});
    m_byDue.emplace(realDue, number);
    arm();
}

bool NotificationTimetable::remove(int number) {
    const auto it = m_entries.constFind(number);
    if (it == m_entries.cend())
        return false;
    // Several entries can share a deadline, so the exact pair is searched among those with this
    // deadline.
    auto [first, last] = m_byDue.equal_range(it->realDueMs);
    for (auto pos = first; pos != last; ++pos) {
        if (pos->second == number) {
            m_byDue.erase(pos);
            break;
        }
    }
    m_entries.erase(it);
    arm();
    return true;
}

QList<NotificationTimetable::Entry> NotificationTimetable::takeUntil(DateTime limit) {
    QList<Entry> due;
    for (auto it = m_byDue.begin(); it != m_byDue.end();) {
        const Held& held = m_entries[it->second];
        if (held.entry.at <= limit) {
            due.append(held.entry);
            m_entries.remove(it->second);
            it = m_byDue.erase(it);
        } else {
            ++it;
        }
    }
    arm();
    return due;
}

void NotificationTimetable::onTimeout() {
    const qint64 now = realNowMs();
    QList<Entry> due;
    DateTime latest;
    // Takes, earliest first, everything whose deadline has passed or lies within kRoundSlackMs;
    // latest keeps the newest program-clock moment among them.
    while (!m_byDue.empty() && m_byDue.begin()->first <= now + kRoundSlackMs) {
        const int number = m_byDue.begin()->second;
        m_byDue.erase(m_byDue.begin());
        due.append(m_entries.take(number).entry);
        latest = std::max(latest, due.last().at);
    }
    if (!due.isEmpty()) {
        // Also what was scheduled for the same moment but added later under a frozen program
        // clock, whose wall-clock deadline therefore lies a little later.
        const DateTime limit = latest.addMicros(kRoundSlackMs * 1000);
        for (auto it = m_byDue.begin(); it != m_byDue.end();) {
            if (m_entries.value(it->second).entry.at <= limit) {
                due.append(m_entries.take(it->second).entry);
                it = m_byDue.erase(it);
            } else {
                ++it;
            }
        }
    }
    arm();
    if (!due.isEmpty())
        m_fire(std::move(due));
}

void NotificationTimetable::arm() {
    if (m_byDue.empty()) {
        m_timer.stop();
        return;
    }
    // Waits at most kMaxArmMs. For example, a deadline 5 minutes away arms for 60 000 ms, and a
    // timeout that finds nothing due only re-arms; a past deadline arms for 0.
    const qint64 wait = std::clamp<qint64>(m_byDue.begin()->first - realNowMs(), 0, kMaxArmMs);
    m_timer.start(int(wait));
}
