/*
 * Chooses the appearance source at compile time: the desktop portal on Linux, the native query on
 * Windows, and elsewhere a fixed light answer.
 */
#include "platform/system_appearance.h"

#if defined(Q_OS_LINUX)
#include "platform/linux/portal_system_appearance.h"
#elif defined(Q_OS_WIN)
#include "platform/windows/windows_system_appearance.h"
#endif

std::unique_ptr<SystemAppearance> createSystemAppearance() {
#if defined(Q_OS_LINUX)
    return std::make_unique<PortalSystemAppearance>();
#elif defined(Q_OS_WIN)
    return std::make_unique<WindowsSystemAppearance>();
#else
    return std::make_unique<FixedSystemAppearance>();
#endif
}
