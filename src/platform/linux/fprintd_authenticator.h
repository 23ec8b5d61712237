#pragma once

#include "platform/biometric_authenticator.h"

#include <QDBusConnection>
#include <QPointer>

#include <chrono>
#include <optional>

class FprintdVerification;

// Fingerprint checks through the fprintd service on the system bus. Unavailable when the
// service, a reader or an enrolled finger is missing. fprintd shows no prompt of its own.
class FprintdAuthenticator final : public BiometricAuthenticator {
public:
    static constexpr std::chrono::milliseconds kDefaultVerifyTimeout{60'000};

    explicit FprintdAuthenticator(QDBusConnection bus = QDBusConnection::systemBus(),
                                  std::chrono::milliseconds verifyTimeout = kDefaultVerifyTimeout);
    ~FprintdAuthenticator() override;
    FprintdAuthenticator(const FprintdAuthenticator&) = delete;
    FprintdAuthenticator& operator=(const FprintdAuthenticator&) = delete;

    QCoro::Task<bool> canCheckBiometrics() override;
    QCoro::Task<bool> isDeviceSupported() override;
    QCoro::Task<bool> authenticate(const QString& reason) override;
    void cancel() override;

private:
    // The object path of the default reader when it has an enrolled finger of this user.
    static QCoro::Task<std::optional<QString>> readyDevice(QDBusConnection bus);
    static QCoro::Task<bool> verifyOn(QDBusConnection bus, QString device,
                                      FprintdVerification* verification,
                                      std::chrono::milliseconds timeout);

    QDBusConnection m_bus;
    std::chrono::milliseconds m_verifyTimeout;
    QPointer<FprintdVerification> m_running;
};
