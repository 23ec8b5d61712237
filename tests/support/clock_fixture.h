/*
 * Freezes time for a test by installing a FixedClock as the process clock, then puts back the
 * previous clock when the object goes out of scope.
 */
#pragma once

#include "core/utils/clock.h"

// Freezes the process clock at a moment for the lifetime of the object.
class ScopedClock {
public:
    explicit ScopedClock(DateTime now) {
        auto clock = std::make_unique<FixedClock>(now);
        // Keeps a raw pointer before the move, because Clock then owns the FixedClock until the
        // destructor swaps the old clock back in.
        m_clock = clock.get();
        m_previous = Clock::setInstance(std::move(clock));
    }
    ~ScopedClock() { Clock::setInstance(std::move(m_previous)); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

    FixedClock& clock() { return *m_clock; }
    void set(DateTime now) { m_clock->set(now); }
    void advanceSecs(qint64 seconds) { m_clock->advanceSecs(seconds); }

private:
    FixedClock* m_clock = nullptr;
    std::unique_ptr<Clock> m_previous;
};
