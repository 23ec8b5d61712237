#pragma once

// Waits that end when their condition holds, never after a set time: a loaded machine makes
// them slower, not wrong. The deadline only bounds a wait whose condition never comes.

#include <QAbstractAnimation>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <utility>

namespace waits {

// Generous on purpose: a passing wait ends as soon as its condition holds.
inline constexpr int kDeadlineMs = 10'000;

// Spins the event loop until `condition` holds; false when the deadline passed first.
template <typename Condition>
[[nodiscard]] bool until(Condition condition, int deadlineMs = kDeadlineMs) {
    return QTest::qWaitFor(std::move(condition), deadlineMs);
}

// Until no animation under `root` runs: a sheet has risen, a fade has ended.
[[nodiscard]] inline bool animationsSettled(const QObject* root) {
    return until([root] {
        for (const QAbstractAnimation* animation : root->findChildren<QAbstractAnimation*>()) {
            if (animation->state() == QAbstractAnimation::Running)
                return false;
        }
        return true;
    });
}

// Until `widget` is hidden or deleted: a sheet or dialog has gone.
template <typename Widget> [[nodiscard]] bool gone(const QPointer<Widget>& widget) {
    return until([&widget] { return widget.isNull() || !widget->isVisible(); });
}

// Runs the event loop until a timer started now for `span` has fired. Qt fires timers in the
// order they fall due, so by then every timer due within `span` has fired, however slow the
// machine: the way to say "nothing more happened" without betting on wall time.
[[nodiscard]] inline bool timersDueWithin(std::chrono::milliseconds span) {
    QTimer reference;
    reference.setSingleShot(true);
    reference.setTimerType(Qt::PreciseTimer);
    bool fired = false;
    QObject::connect(&reference, &QTimer::timeout, [&fired] { fired = true; });
    reference.start(span);
    return until([&fired] { return fired; }, static_cast<int>(span.count()) + kDeadlineMs);
}

} // namespace waits
