/*
 * Defines the base notifier's default no-op operations, and a notifier whose every operation fails
 * with one fixed reason.
 */
#include "platform/notifier.h"

namespace {
const char* const kUnavailable = "no notification facility on this platform";
}

// A facility that holds no schedule in this process has nothing to deliver, so it reports zero
// shown.
QCoro::Task<int> Notifier::deliverScheduledUntil(DateTime) {
    co_return 0;
}

QCoro::Task<> Notifier::withdrawActions() {
    co_return;
}

QCoro::Task<NotifierResult> UnavailableNotifier::initialize(NotifierIdentity) {
    co_return NotifierResult::failure(QString::fromUtf8(kUnavailable));
}

QCoro::Task<NotifierResult> UnavailableNotifier::show(int, NotificationContent) {
    co_return NotifierResult::failure(QString::fromUtf8(kUnavailable));
}

NotifierResult UnavailableNotifier::schedule(int, NotificationContent, DateTime) {
    return NotifierResult::failure(QString::fromUtf8(kUnavailable));
}

QCoro::Task<NotifierResult> UnavailableNotifier::cancel(int) {
    co_return NotifierResult::failure(QString::fromUtf8(kUnavailable));
}
