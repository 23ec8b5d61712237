/*
 * Implements the notifier double. show, schedule and cancel add a Call to `calls`, and each
 * answers from the settings fields. initialize only counts itself and keeps the identity. The
 * query helpers filter `calls`, and deliverRound passes a round to the handler or shows each entry
 * itself.
 */
#include "support/recording_notifier.h"

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <chrono>

// The count and the identity are stored before any delay, so a test can see them while initialize
// is still waiting.
QCoro::Task<NotifierResult> RecordingNotifier::initialize(NotifierIdentity newIdentity) {
    ++initializeCount;
    identity = newIdentity;
    if (initializeDelayMs > 0)
        co_await QCoro::sleepFor(std::chrono::milliseconds(initializeDelayMs));
    co_return available ? NotifierResult::success() : NotifierResult::failure(failure);
}

QCoro::Task<NotifierResult> RecordingNotifier::show(int number, NotificationContent content) {
    calls.append({Kind::show, number, content, {}});
    co_return available ? NotifierResult::success() : NotifierResult::failure(failure);
}

// A failing schedule is not recorded. With failingSchedules = 2, the first two calls fail and the
// third one is logged and succeeds.
NotifierResult RecordingNotifier::schedule(int number, NotificationContent content, DateTime at) {
    if (failingSchedules > 0) {
        --failingSchedules;
        return NotifierResult::failure(failure);
    }
    calls.append({Kind::schedule, number, content, at});
    return NotifierResult::success();
}

// The cancel is logged even when it then fails.
QCoro::Task<NotifierResult> RecordingNotifier::cancel(int number) {
    calls.append({Kind::cancel, number, {}, {}});
    co_return failCancels ? NotifierResult::failure(failure) : NotifierResult::success();
}

// With a round handler set, this blocks on it and returns its count. Otherwise each entry is
// shown, and so logged, and the round's size is returned whether or not the shows succeed.
int RecordingNotifier::deliverRound(QList<ScheduledNotification> round) {
    if (roundHandler())
        return QCoro::waitFor(roundHandler()(std::move(round)));
    for (ScheduledNotification& entry : round)
        QCoro::waitFor(show(entry.number, entry.content));
    return int(round.size());
}

QList<RecordingNotifier::Call> RecordingNotifier::callsOf(Kind kind) const {
    QList<Call> found;
    for (const Call& call : calls) {
        if (call.kind == kind)
            found.append(call);
    }
    return found;
}

// When no call matches, the expectation fails and a default Call comes back. When several match,
// the first is returned.
RecordingNotifier::Call RecordingNotifier::scheduled(int number) const {
    QList<Call> found;
    for (const Call& call : callsOf(Kind::schedule)) {
        if (call.number == number)
            found.append(call);
    }
    EXPECT_EQ(found.size(), 1) << "schedule calls for number " << number;
    return found.value(0);
}

bool RecordingNotifier::wasScheduled(int number) const {
    for (const Call& call : callsOf(Kind::schedule)) {
        if (call.number == number)
            return true;
    }
    return false;
}

bool RecordingNotifier::wasCancelled(int number) const {
    for (const Call& call : callsOf(Kind::cancel)) {
        if (call.number == number)
            return true;
    }
    return false;
}
