#include "platform/notifier.h"

#include <QtGlobal>

#if defined(Q_OS_LINUX)
#include "platform/linux/dbus_notifier.h"
#endif

namespace {
const char* const kUnavailable = "no notification facility on this platform";
}

QCoro::Task<int> Notifier::deliverScheduledUntil(DateTime) {
    co_return 0;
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

std::unique_ptr<Notifier> createNotifier() {
#if defined(Q_OS_LINUX)
    return std::make_unique<DbusNotifier>();
#else
    return std::make_unique<UnavailableNotifier>();
#endif
}
