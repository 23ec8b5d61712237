#include "platform/linux/dbus_notifier.h"

#include "core/utils/diagnostic_log.h"

#include <QDBusPendingCallWatcher>
#include <QVariantMap>

#include <qcoro/qcorosignal.h>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// A server started on demand by the bus may take a moment to answer its first call.
constexpr int kCallTimeoutMs = 5000;

QDBusMessage methodCall(const QString& method) {
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

QString errorText(const QDBusMessage& reply) {
    return reply.errorName() + QStringLiteral(": ") + reply.errorMessage();
}

} // namespace

DbusNotifier::DbusNotifier(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_timetable([this](const NotificationTimetable::Entry& entry) { fire(entry); }) {}

DbusNotifier::~DbusNotifier() = default;

QCoro::Task<QDBusMessage> DbusNotifier::call(QDBusMessage message) {
    QDBusPendingCall pending = m_bus.asyncCall(message, kCallTimeoutMs);
    if (!pending.isFinished()) {
        // The watcher is our child: should this notifier go first, the waiting coroutines are
        // never resumed instead of resuming into a destroyed object.
        auto* watcher = new QDBusPendingCallWatcher(pending, this);
        co_await qCoro(watcher, &QDBusPendingCallWatcher::finished);
        watcher->deleteLater();
    }
    co_return pending.reply();
}

QCoro::Task<NotifierResult> DbusNotifier::initialize(NotifierIdentity identity) {
    m_identity = std::move(identity);
    m_ready = false;
    if (!m_bus.isConnected()) {
        m_unavailableReason =
            QStringLiteral("no D-Bus session bus: ") + m_bus.lastError().message();
        co_return NotifierResult::failure(m_unavailableReason);
    }
    // A named message rather than a temporary: GCC 12 mishandles temporaries of a co_await.
    QDBusMessage request = methodCall(QStringLiteral("GetServerInformation"));
    const QDBusMessage reply = co_await call(std::move(request));
    if (reply.type() != QDBusMessage::ReplyMessage) {
        m_unavailableReason = errorText(reply);
        co_return NotifierResult::failure(m_unavailableReason);
    }
    if (!m_listening) {
        m_listening =
            m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                          SLOT(onNotificationClosed(uint, uint)));
    }
    m_ready = true;
    m_unavailableReason.clear();
    co_return NotifierResult::success();
}

QCoro::Task<NotifierResult> DbusNotifier::show(int number, NotificationContent content) {
    if (!m_bus.isConnected())
        co_return NotifierResult::failure(QStringLiteral("no D-Bus session bus"));
    QVariantMap hints;
    // Without the hint the server plays its default sound, if it plays any.
    if (content.silent)
        hints.insert(QStringLiteral("suppress-sound"), true);
    if (!m_identity.appId.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), m_identity.appId);

    QDBusMessage message = methodCall(QStringLiteral("Notify"));
    message << m_identity.appName << m_shown.value(number, 0u) << QString() << content.title
            << content.body << QStringList() << hints << qint32(-1);
    const QDBusMessage reply = co_await call(std::move(message));
    if (reply.type() != QDBusMessage::ReplyMessage)
        co_return NotifierResult::failure(errorText(reply));
    const uint id = reply.arguments().value(0).toUInt();
    if (id != 0)
        m_shown.insert(number, id);
    co_return NotifierResult::success();
}

NotifierResult DbusNotifier::schedule(int number, NotificationContent content, DateTime at) {
    if (!m_ready)
        return NotifierResult::failure(QStringLiteral("notification server not available: ") +
                                       (m_unavailableReason.isEmpty()
                                            ? QStringLiteral("not initialised")
                                            : m_unavailableReason));
    m_timetable.add(number, std::move(content), at);
    return NotifierResult::success();
}

QCoro::Task<NotifierResult> DbusNotifier::cancel(int number) {
    m_timetable.remove(number);
    const auto shown = m_shown.constFind(number);
    if (shown == m_shown.cend())
        co_return NotifierResult::success();
    const uint id = *shown;
    m_shown.erase(shown);
    QDBusMessage message = methodCall(QStringLiteral("CloseNotification"));
    message << id;
    const QDBusMessage reply = co_await call(std::move(message));
    if (reply.type() != QDBusMessage::ReplyMessage)
        co_return NotifierResult::failure(errorText(reply));
    co_return NotifierResult::success();
}

QCoro::Task<int> DbusNotifier::deliverScheduledUntil(DateTime limit) {
    int delivered = 0;
    const QList<NotificationTimetable::Entry> due = m_timetable.takeUntil(limit);
    for (const NotificationTimetable::Entry& entry : due) {
        const NotifierResult result = co_await show(entry.number, entry.content);
        if (result.ok())
            ++delivered;
        else
            logDiagnostic(QStringLiteral("Show notification error"), result.error);
    }
    co_return delivered;
}

QCoro::Task<> DbusNotifier::fire(NotificationTimetable::Entry entry) {
    const NotifierResult result = co_await show(entry.number, entry.content);
    if (!result.ok())
        logDiagnostic(QStringLiteral("Show notification error"), result.error);
}

void DbusNotifier::onNotificationClosed(uint id, uint) {
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (it.value() == id)
            it = m_shown.erase(it);
        else
            ++it;
    }
}
