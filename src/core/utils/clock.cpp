/*
 * Keeps the one process-wide Clock in a static slot that is built on first use; Clock::now and the
 * other static readers reach it through instance(). setInstance swaps the clock and returns the
 * old one so a test can put it back. The default clock is a FixedClock when KAVREL_NOW parses,
 * else the system clock.
 */
#include "core/utils/clock.h"

#include "core/utils/diagnostic_log.h"

#include <chrono>

namespace {

std::unique_ptr<Clock> makeDefaultClock() {
    const QString frozen = qEnvironmentVariable("KAVREL_NOW");
    if (!frozen.isEmpty()) {
        if (const auto at = DateTime::parse(frozen))
            return std::make_unique<FixedClock>(*at);
        // An unreadable value is logged, and the system clock is used instead of stopping.
        logDiagnostic(QStringLiteral("KAVREL_NOW ignored"), frozen);
    }
    return std::make_unique<SystemClock>();
}

std::unique_ptr<Clock>& slot() {
    static std::unique_ptr<Clock> clock = makeDefaultClock();
    return clock;
}

} // namespace

Clock& Clock::instance() {
    return *slot();
}

std::unique_ptr<Clock> Clock::setInstance(std::unique_ptr<Clock> clock) {
    std::unique_ptr<Clock> previous = std::move(slot());
    slot() = clock ? std::move(clock) : makeDefaultClock();
    return previous;
}

DateTime SystemClock::currentLocal() const {
    using namespace std::chrono;
    const qint64 micros =
        duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return DateTime::fromEpochMicros(micros).toLocal();
}
