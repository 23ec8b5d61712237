#pragma once

#include "core/utils/date_time.h"

#include <memory>

// Every "now" of the program comes from here, so tests and demos can freeze or move time.
// The process-wide instance is the system clock, or a frozen one when KAVREL_NOW holds an
// ISO date-time; tests install their own with setInstance().
class Clock {
public:
    virtual ~Clock() = default;

    static DateTime now() { return instance().currentLocal(); } // local time
    static DateTime nowUtc() { return instance().currentLocal().toUtc(); }
    static QDate today() { return now().date(); }

    static Clock& instance();
    // Installs a clock (null restores the default); returns the one it replaces.
    static std::unique_ptr<Clock> setInstance(std::unique_ptr<Clock> clock);

protected:
    virtual DateTime currentLocal() const = 0;
};

class SystemClock : public Clock {
protected:
    DateTime currentLocal() const override;
};

// A clock that stands still until moved; KAVREL_NOW and tests use it.
class FixedClock : public Clock {
public:
    explicit FixedClock(DateTime now)
        : m_now(now.toLocal()) {}
    void set(DateTime now) { m_now = now.toLocal(); }
    void advanceSecs(qint64 seconds) { m_now = m_now.addSecs(seconds); }

protected:
    DateTime currentLocal() const override { return m_now; }

private:
    DateTime m_now;
};
