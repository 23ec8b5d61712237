/*
 * Checks the user's fingerprint through the fprintd service on the given bus. readyDevice finds
 * the default reader and requires at least one enrolled finger for the current user. authenticate
 * then has verifyOn claim the reader, start verifying, wait for a final VerifyStatus signal or the
 * time-out, then stop and release the reader. FprintdVerification holds the outcome of one check,
 * and cancel ends a running check early as not matched.
 */
#include "platform/linux/fprintd_authenticator.h"

#include "core/utils/diagnostic_log.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QObject>
#include <QStringList>

#include <QCoroSignal>

#include <memory>

namespace {

const QString kService = QStringLiteral("net.reactivated.Fprint");
const QString kManagerPath = QStringLiteral("/net/reactivated/Fprint/Manager");
const QString kManagerInterface = QStringLiteral("net.reactivated.Fprint.Manager");
const QString kDeviceInterface = QStringLiteral("net.reactivated.Fprint.Device");
// fprintd is started on demand by the bus, which can take a moment.
constexpr int kCallTimeoutMillis = 5000;

// The arguments are taken by value so they live in the coroutine frame across the wait. A reply
// that is already there is read without waiting.
QCoro::Task<QDBusMessage> callFprintd(QDBusConnection bus, QString path, QString interface,
                                      QString method, QVariantList arguments = QVariantList()) {
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
    message.setArguments(arguments);
    QDBusPendingCallWatcher watcher(bus.asyncCall(message, kCallTimeoutMillis));
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    co_return watcher.reply();
}

bool succeeded(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ReplyMessage;
}

void logFailure(const QString& step, const QDBusMessage& reply) {
    logDiagnostic(QStringLiteral("fprintd ") + step + QStringLiteral(" error"),
                  reply.errorName() + QStringLiteral(" ") + reply.errorMessage());
}

} // namespace

// One running verification: collects the reader's VerifyStatus signals until a final one.
class FprintdVerification : public QObject {
    Q_OBJECT
public:
    bool isDone() const { return m_done; }
    bool matched() const { return m_matched; }

    // Only the first call counts. After a match, the later finish(false) from the time-out path
    // leaves matched true, and finished is emitted once.
    void finish(bool matched) {
        if (m_done)
            return;
        m_done = true;
        m_matched = matched;
        Q_EMIT finished();
    }

public Q_SLOTS:
    // A match ends the check at once, even without the done flag. Other results end it only when
    // done is set, so intermediate statuses keep it running.
    void onVerifyStatus(const QString& result, bool done) {
        if (result == QLatin1String("verify-match"))
            finish(true);
        else if (done)
            finish(false); // no match, reader gone, or any other final answer
    }

Q_SIGNALS:
    void finished();

private:
    bool m_done = false;
    bool m_matched = false;
};

FprintdAuthenticator::FprintdAuthenticator(QDBusConnection bus,
                                           std::chrono::milliseconds verifyTimeout)
    : m_bus(std::move(bus))
    , m_verifyTimeout(verifyTimeout) {}

// Ending the running check lets a coroutine waiting in verifyOn resume at once rather than at its
// time-out.
FprintdAuthenticator::~FprintdAuthenticator() {
    cancel();
}

QCoro::Task<bool> FprintdAuthenticator::canCheckBiometrics() {
    co_return (co_await readyDevice(m_bus)).has_value();
}

QCoro::Task<bool> FprintdAuthenticator::isDeviceSupported() {
    // fprintd offers no other credential than an enrolled finger.
    co_return (co_await readyDevice(m_bus)).has_value();
}

QCoro::Task<bool> FprintdAuthenticator::authenticate(const QString&) {
    if (m_running)
        co_return false; // one check at a time; the reader is claimed by the running one
    // The verification is owned by this coroutine frame and lives until the check returns.
    auto verification = std::make_unique<FprintdVerification>();
    m_running = verification.get();
    // Nothing below touches this object again: the authenticator may be gone when a wait ends.
    const QDBusConnection bus = m_bus;
    const std::chrono::milliseconds timeout = m_verifyTimeout;

    const std::optional<QString> device = co_await readyDevice(bus);
    // A cancel that arrives while the reader is being looked up ends the check before the reader
    // is claimed.
    if (!device || verification->isDone())
        co_return false;
    co_return co_await verifyOn(bus, *device, verification.get(), timeout);
}

void FprintdAuthenticator::cancel() {
    if (m_running)
        m_running->finish(false);
}

// Yields the default reader's object path only when the manager names one and that reader lists at
// least one enrolled finger for the current user. Any failed call or empty answer gives nothing.
QCoro::Task<std::optional<QString>> FprintdAuthenticator::readyDevice(QDBusConnection bus) {
    const QDBusMessage deviceReply = co_await callFprintd(bus, kManagerPath, kManagerInterface,
                                                          QStringLiteral("GetDefaultDevice"));
    if (!succeeded(deviceReply) || deviceReply.arguments().isEmpty())
        co_return std::nullopt; // no service or no reader
    const QString device = deviceReply.arguments().constFirst().value<QDBusObjectPath>().path();
    if (device.isEmpty())
        co_return std::nullopt;

    // An empty user name means the user this program runs as. (Argument lists are built
    // before the co_await: GCC 12 miscompiles braced lists inside one.)
    const QVariantList currentUser{QString()};
    const QDBusMessage fingers = co_await callFprintd(
        bus, device, kDeviceInterface, QStringLiteral("ListEnrolledFingers"), currentUser);
    if (!succeeded(fingers) || fingers.arguments().isEmpty() ||
        fingers.arguments().constFirst().value<QStringList>().isEmpty())
        co_return std::nullopt;
    co_return device;
}

QCoro::Task<bool> FprintdAuthenticator::verifyOn(QDBusConnection bus, QString device,
                                                 FprintdVerification* verification,
                                                 std::chrono::milliseconds timeout) {
    const QVariantList currentUser{QString()};
    const QDBusMessage claim =
        co_await callFprintd(bus, device, kDeviceInterface, QStringLiteral("Claim"), currentUser);
    if (!succeeded(claim)) {
        logFailure(QStringLiteral("Claim"), claim);
        verification->finish(false);
        co_return false;
    }

    const QString signal = QStringLiteral("VerifyStatus");
    // The signal is subscribed before VerifyStart, so a status sent right after the start is not
    // missed.
    bus.connect(kService, device, kDeviceInterface, signal, verification,
                SLOT(onVerifyStatus(QString, bool)));
    if (!verification->isDone()) {
        const QVariantList anyFinger{QStringLiteral("any")};
        const QDBusMessage start = co_await callFprintd(bus, device, kDeviceInterface,
                                                        QStringLiteral("VerifyStart"), anyFinger);
        if (!succeeded(start)) {
            logFailure(QStringLiteral("VerifyStart"), start);
            verification->finish(false);
        }
        if (!verification->isDone())
            co_await qCoro(verification, &FprintdVerification::finished, timeout);
        verification->finish(false); // the time-out ends the check as not verified
        co_await callFprintd(bus, device, kDeviceInterface, QStringLiteral("VerifyStop"));
    }
    // Every path past a successful Claim unsubscribes and releases the reader, including a cancel
    // before the start. Failures of VerifyStop and Release are not checked.
    bus.disconnect(kService, device, kDeviceInterface, signal, verification,
                   SLOT(onVerifyStatus(QString, bool)));
    co_await callFprintd(bus, device, kDeviceInterface, QStringLiteral("Release"));
    co_return verification->matched();
}

#include "fprintd_authenticator.moc"
