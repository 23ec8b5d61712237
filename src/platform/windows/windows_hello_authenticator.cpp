#include "platform/windows/windows_hello_authenticator.h"

#include "core/utils/diagnostic_log.h"

#include <QFuture>
#include <QPromise>

#include <QCoroFuture>

#include <windows.h>

#include <UserConsentVerifierInterop.h>
#include <winrt/Windows.Foundation.h>
#include <winrt/Windows.Security.Credentials.UI.h>

#include <optional>

using winrt::Windows::Foundation::AsyncStatus;
using winrt::Windows::Foundation::IAsyncOperation;
using winrt::Windows::Security::Credentials::UI::UserConsentVerificationResult;
using winrt::Windows::Security::Credentials::UI::UserConsentVerifier;
using winrt::Windows::Security::Credentials::UI::UserConsentVerifierAvailability;

struct WindowsHelloAuthenticator::Running {
    IAsyncOperation<UserConsentVerificationResult> operation{nullptr};
};

namespace {

void logHresult(const QString& context, const winrt::hresult_error& error) {
    logDiagnostic(context, QString::fromWCharArray(error.message().c_str()));
}

// Waits for a WinRT operation without blocking the event loop: the completion handler runs on
// a pool thread and hands the result over through a promise; the coroutine resumes on ours.
// Empty when the operation failed or was cancelled.
template <typename T> QCoro::Task<std::optional<T>> awaitOperation(IAsyncOperation<T> operation) {
    auto promise = std::make_shared<QPromise<std::optional<T>>>();
    QFuture<std::optional<T>> future = promise->future();
    promise->start();
    try {
        operation.Completed([promise](const IAsyncOperation<T>& done, AsyncStatus status) {
            std::optional<T> result;
            if (status == AsyncStatus::Completed) {
                try {
                    result = done.GetResults();
                } catch (...) {
                    result.reset();
                }
            }
            promise->addResult(result);
            promise->finish();
        });
    } catch (const winrt::hresult_error& error) {
        logHresult(QStringLiteral("Windows Hello error"), error);
        co_return std::nullopt;
    }
    co_return co_await future;
}

// The Win32 form of the request, so that the prompt belongs to our window.
IAsyncOperation<UserConsentVerificationResult> requestVerification(const QString& reason) {
    const winrt::hstring message(reinterpret_cast<const wchar_t*>(reason.utf16()),
                                 winrt::hstring::size_type(reason.size()));
    HWND window = GetActiveWindow();
    if (!window)
        window = GetForegroundWindow();
    auto interop =
        winrt::get_activation_factory<UserConsentVerifier, IUserConsentVerifierInterop>();
    IAsyncOperation<UserConsentVerificationResult> operation{nullptr};
    winrt::check_hresult(interop->RequestVerificationForWindowAsync(
        window, static_cast<HSTRING>(winrt::get_abi(message)),
        winrt::guid_of<IAsyncOperation<UserConsentVerificationResult>>(),
        winrt::put_abi(operation)));
    return operation;
}

} // namespace

WindowsHelloAuthenticator::WindowsHelloAuthenticator() = default;

WindowsHelloAuthenticator::~WindowsHelloAuthenticator() {
    cancel();
}

QCoro::Task<bool> WindowsHelloAuthenticator::isAvailable() {
    try {
        const std::optional<UserConsentVerifierAvailability> availability =
            co_await awaitOperation(UserConsentVerifier::CheckAvailabilityAsync());
        co_return availability == UserConsentVerifierAvailability::Available;
    } catch (const winrt::hresult_error& error) {
        logHresult(QStringLiteral("Windows Hello availability error"), error);
        co_return false;
    }
}

// Windows answers one availability for Hello as a whole: biometrics or the Hello PIN.
QCoro::Task<bool> WindowsHelloAuthenticator::canCheckBiometrics() {
    co_return co_await isAvailable();
}

QCoro::Task<bool> WindowsHelloAuthenticator::isDeviceSupported() {
    co_return co_await isAvailable();
}

QCoro::Task<bool> WindowsHelloAuthenticator::authenticate(const QString& reason) {
    if (m_running && m_running->operation)
        co_return false; // Windows shows one prompt at a time
    auto running = std::make_shared<Running>();
    try {
        running->operation = requestVerification(reason);
    } catch (const winrt::hresult_error& error) {
        logHresult(QStringLiteral("Windows Hello request error"), error);
        co_return false;
    }
    m_running = running;
    // Only the shared state is used after the wait: this object may be gone by then.
    const std::optional<UserConsentVerificationResult> result =
        co_await awaitOperation(running->operation);
    running->operation = nullptr;
    co_return result == UserConsentVerificationResult::Verified;
}

void WindowsHelloAuthenticator::cancel() {
    std::shared_ptr<Running> running = std::move(m_running);
    if (!running || !running->operation)
        return;
    try {
        running->operation.Cancel();
    } catch (const winrt::hresult_error& error) {
        logHresult(QStringLiteral("Windows Hello cancel error"), error);
    }
}
