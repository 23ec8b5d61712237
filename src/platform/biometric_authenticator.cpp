/*
 * Picks the authenticator at compile time: Windows Hello on Windows, fprintd on Linux, and
 * elsewhere the unavailable one with an empty note.
 */
#include "platform/biometric_authenticator.h"

#include <QtGlobal>

#if defined(Q_OS_WIN)
#include "platform/windows/windows_hello_authenticator.h"
#elif defined(Q_OS_LINUX)
#include "platform/linux/fprintd_authenticator.h"
#endif

std::unique_ptr<BiometricAuthenticator> createBiometricAuthenticator() {
#if defined(Q_OS_WIN)
    return std::make_unique<WindowsHelloAuthenticator>();
#elif defined(Q_OS_LINUX)
    return std::make_unique<FprintdAuthenticator>();
#else
    return std::make_unique<UnavailableBiometricAuthenticator>();
#endif
}
