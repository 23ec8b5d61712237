#pragma once

#include "platform/biometric_authenticator.h"

#include <memory>

// Windows Hello (face, fingerprint or the Hello PIN) through UserConsentVerifier.
// Windows shows its own prompt with the reason text, over the program's active window.
class WindowsHelloAuthenticator final : public BiometricAuthenticator {
public:
    WindowsHelloAuthenticator();
    ~WindowsHelloAuthenticator() override;
    WindowsHelloAuthenticator(const WindowsHelloAuthenticator&) = delete;
    WindowsHelloAuthenticator& operator=(const WindowsHelloAuthenticator&) = delete;

    QCoro::Task<bool> canCheckBiometrics() override;
    QCoro::Task<bool> isDeviceSupported() override;
    QCoro::Task<bool> authenticate(const QString& reason) override;
    void cancel() override;

    struct Running; // the verification in progress, shared with its completion handler

private:
    QCoro::Task<bool> isAvailable();

    std::shared_ptr<Running> m_running;
};
