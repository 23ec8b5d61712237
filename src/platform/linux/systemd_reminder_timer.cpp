/*
 * Queries and toggles a user timer unit through the systemd manager on the session bus. Every
 * request goes through call(), which sends asynchronously with a ten-second timeout, awaits the
 * reply and turns an error reply into std::runtime_error. The two queries turn those errors into
 * false, while setEnabled lets them reach its caller.
 */
#include "platform/linux/systemd_reminder_timer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QStringList>

#include <qcoro/qcorosignal.h>

#include <stdexcept>

namespace {

QDBusMessage managerCall(const QString& method) {
    return QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.systemd1"), QStringLiteral("/org/freedesktop/systemd1"),
        QStringLiteral("org.freedesktop.systemd1.Manager"), method);
}

// The reply, or a std::runtime_error with the manager's message.
QCoro::Task<QDBusMessage> call(QDBusMessage message) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        throw std::runtime_error("Oturum veri yoluna (D-Bus) bağlanılamadı.");
    QDBusPendingCall pending = bus.asyncCall(message, 10'000);
    // A call that has already finished needs no watcher. Otherwise the watcher has no parent and
    // is deleted once its finished signal has been awaited.
    if (!pending.isFinished()) {
        auto* watcher = new QDBusPendingCallWatcher(pending);
        co_await qCoro(watcher, &QDBusPendingCallWatcher::finished);
        watcher->deleteLater();
    }
    const QDBusMessage reply = pending.reply();
    if (reply.type() == QDBusMessage::ErrorMessage)
        throw std::runtime_error(reply.errorMessage().toStdString());
    co_return reply;
}

QCoro::Task<QString> unitFileState() {
    QDBusMessage message = managerCall(QStringLiteral("GetUnitFileState"));
    message << QString::fromLatin1(SystemdReminderTimer::kTimerUnit);
    const QDBusMessage reply = co_await call(message);
    // The state is the reply's first argument; a reply without arguments yields an empty string.
    co_return reply.arguments().value(0).toString();
}

} // namespace

QCoro::Task<bool> SystemdReminderTimer::isAvailable() {
    try {
        // Known to the manager: the unit is installed where it looks.
        const QString state = co_await unitFileState();
        co_return !state.isEmpty();
    } catch (const std::exception&) {
        co_return false;
    }
}

QCoro::Task<bool> SystemdReminderTimer::isEnabled() {
    try {
        const QString state = co_await unitFileState();
        co_return state == u"enabled";
    } catch (const std::exception&) {
        co_return false;
    }
}

QCoro::Task<> SystemdReminderTimer::setEnabled(bool enabled) {
    const QStringList units{QString::fromLatin1(kTimerUnit)};
    // Enabling links the unit, reloads the manager so it sees the change, then starts the timer.
    // Disabling works in reverse, stopping first and unlinking after. A failing step throws and
    // skips every step after it.
    if (enabled) {
        QDBusMessage enable = managerCall(QStringLiteral("EnableUnitFiles"));
        enable << units << false << false; // persistent, no force
        co_await call(enable);
        QDBusMessage reload = managerCall(QStringLiteral("Reload"));
        co_await call(reload);
        QDBusMessage start = managerCall(QStringLiteral("StartUnit"));
        start << units.first() << QStringLiteral("replace");
        co_await call(start);
        co_return;
    }
    QDBusMessage stop = managerCall(QStringLiteral("StopUnit"));
    stop << units.first() << QStringLiteral("replace");
    co_await call(stop);
    QDBusMessage disable = managerCall(QStringLiteral("DisableUnitFiles"));
    disable << units << false;
    co_await call(disable);
    QDBusMessage reload = managerCall(QStringLiteral("Reload"));
    co_await call(reload);
}
