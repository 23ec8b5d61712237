/*
 * Picks the D-Bus notifier on Linux and the failing notifier on every other platform.
 */
#include "platform/notifier.h"

#if defined(Q_OS_LINUX)
#include "platform/linux/dbus_notifier.h"
#endif

std::unique_ptr<Notifier> createPlatformNotifier() {
#if defined(Q_OS_LINUX)
    return std::make_unique<DbusNotifier>();
#else
    return std::make_unique<UnavailableNotifier>();
#endif
}
