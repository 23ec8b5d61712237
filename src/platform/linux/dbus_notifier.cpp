/*
 * Sends desktop notifications over the session bus and tracks each one until the server reports it
 * closed. initialize must succeed before schedule accepts anything: it probes the server, reads
 * its capabilities and subscribes once to its close and action signals. Shown notifications are
 * kept under the caller's number together with the server's id. Showing the same number again
 * therefore replaces the notification in place, cancel can close it, and the server's signals map
 * back to the number and payload for report. Scheduled notifications wait in the timetable, which
 * hands each due round to deliver.
 */
#include "platform/linux/dbus_notifier.h"

#include "core/utils/diagnostic_log.h"

#include <QDBusPendingCallWatcher>
#include <QVariantMap>

#include <qcoro/qcorosignal.h>

#include <algorithm>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// A server started on demand by the bus may take a moment to answer its first call.
constexpr int kCallTimeoutMs = 5000;
// How many closes of unknown ids are remembered. Beyond that the oldest is dropped, so the 65th
// unknown close pushes out the first.
constexpr qsizetype kClosedUnknownKept = 64;

QDBusMessage methodCall(const QString& method) {
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

QString errorText(const QDBusMessage& reply) {
    return reply.errorName() + QStringLiteral(": ") + reply.errorMessage();
}

// Servers with body markup read "<" and "&" as markup: a plan called "Kira & Aidat" must
// arrive as written.
QString markupEscaped(const QString& text) {
    // Reserving the input length only sets a starting size, because each escaped character grows
    // the text: "a<b" has three characters and becomes "a&lt;b" with six.
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&')
            escaped += QStringLiteral("&amp;");
        else if (c == u'<')
            escaped += QStringLiteral("&lt;");
        else if (c == u'>')
            escaped += QStringLiteral("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

} // namespace

// The timetable calls back with each round whose moment has come, and deliver shows it.
DbusNotifier::DbusNotifier(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_timetable(
          [this](QList<NotificationTimetable::Entry> round) { deliver(std::move(round)); }) {}

DbusNotifier::~DbusNotifier() = default;

// A reply that is already there when the call returns, such as an immediate error, is read at once
// without a watcher. A time-out after kCallTimeoutMs comes back as an error reply, which callers
// recognise by its type.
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
    // m_ready is cleared first, so schedule refuses while a repeated initialise is still waiting
    // on the server. On failure it stays false, and the reason is kept for schedule's message.
    m_ready = false;
    if (!m_bus.isConnected()) {
        m_unavailableReason =
            QStringLiteral("no D-Bus session bus: ") + m_bus.lastError().message();
        co_return NotifierResult::failure(m_unavailableReason);
    }
    // A named message rather than a temporary: GCC 12 mishandles temporaries of a co_await.
    QDBusMessage request = methodCall(QStringLiteral("GetServerInformation"));
    // GetServerInformation serves only as a probe that some server answers; its contents are not
    // used.
    const QDBusMessage reply = co_await call(std::move(request));
    if (reply.type() != QDBusMessage::ReplyMessage) {
        m_unavailableReason = errorText(reply);
        co_return NotifierResult::failure(m_unavailableReason);
    }
    QDBusMessage capabilitiesRequest = methodCall(QStringLiteral("GetCapabilities"));
    const QDBusMessage capabilities = co_await call(std::move(capabilitiesRequest));
    // A server that cannot list them gets plain notifications.
    m_capabilities = capabilities.type() == QDBusMessage::ReplyMessage
                         ? capabilities.arguments().value(0).toStringList()
                         : QStringList();
    // Subscribing only once keeps a repeated initialise from delivering each signal twice.
    // Listening counts only when both subscriptions succeeded.
    if (!m_listening) {
        // Bound to the service name: only the server's own signals arrive, not look-alikes
        // another program sends.
        const bool closed =
            m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                          SLOT(onNotificationClosed(uint, uint)));
        const bool invoked =
            m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                          SLOT(onActionInvoked(uint, QString)));
        m_listening = closed && invoked;
    }
    m_ready = true;
    m_unavailableReason.clear();
    co_return NotifierResult::success();
}

bool DbusNotifier::supportsActions() const {
    return m_ready && m_listening && m_capabilities.contains(QStringLiteral("actions"));
}

QCoro::Task<NotifierResult> DbusNotifier::show(int number, NotificationContent content) {
    co_return co_await notify(number, std::move(content), true);
}

// Sends Notify for `number`. When a notification is already shown under that number, the server
// replaces it.
QCoro::Task<NotifierResult> DbusNotifier::notify(int number, NotificationContent content,
                                                 bool withActions) {
    if (!m_bus.isConnected())
        co_return NotifierResult::failure(QStringLiteral("no D-Bus session bus"));
    QVariantMap hints;
    // Without the hint the server plays its default sound, if it plays any.
    if (content.silent)
        hints.insert(QStringLiteral("suppress-sound"), true);
    if (!m_identity.appId.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), m_identity.appId);
    if (!m_identity.iconName.isEmpty())
        hints.insert(QStringLiteral("image-path"), m_identity.iconName);
    if (!withActions || !supportsActions())
        content.actions.clear(); // what is kept below is what the user can answer
    QStringList actions;
    for (const NotificationAction& action : content.actions)
        actions << action.key << action.label;
    const QString body = m_capabilities.contains(QStringLiteral("body-markup"))
                             ? markupEscaped(content.body)
                             : content.body;

    QDBusMessage message = methodCall(QStringLiteral("Notify"));
    // The second argument is the id to replace: zero for a number not yet shown, which asks for a
    // new notification. The final -1 leaves the display time to the server.
    message << m_identity.appName << m_shown.value(number).id << m_identity.iconName
            << content.title << body << actions << hints << qint32(-1);
    const QDBusMessage reply = co_await call(std::move(message));
    if (reply.type() != QDBusMessage::ReplyMessage)
        co_return NotifierResult::failure(errorText(reply));
    // An id of zero is never recorded, so nothing can be closed or answered under it.
    const uint id = reply.arguments().value(0).toUInt();
    // Closed already: the server's signal overtook its answer to us.
    if (id != 0 && !m_closedUnknown.removeOne(id))
        m_shown.insert(number, Shown{id, std::move(content)});
    co_return NotifierResult::success();
}

// Does not touch the bus: the entry waits in the timetable, and only the ready state decides
// success.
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
    const uint id = shown->id;
    // The entry leaves m_shown before the close request is sent. The server's closing signal for
    // it then finds no match, goes to m_closedUnknown, and is not reported as a close.
    m_shown.erase(shown);
    QDBusMessage message = methodCall(QStringLiteral("CloseNotification"));
    message << id;
    const QDBusMessage reply = co_await call(std::move(message));
    if (reply.type() != QDBusMessage::ReplyMessage)
        co_return NotifierResult::failure(errorText(reply));
    co_return NotifierResult::success();
}

QCoro::Task<int> DbusNotifier::deliverScheduledUntil(DateTime limit) {
    co_return co_await deliver(m_timetable.takeUntil(limit));
}

// When a round handler is set, the whole round goes to it and its count is returned. Otherwise
// each entry is shown in turn, failures are logged and only successes count, so a round of three
// with one failure returns 2.
QCoro::Task<int> DbusNotifier::deliver(QList<NotificationTimetable::Entry> round) {
    if (round.isEmpty())
        co_return 0;
    if (roundHandler())
        co_return co_await roundHandler()(std::move(round));
    int delivered = 0;
    for (NotificationTimetable::Entry& entry : round) {
        const NotifierResult result = co_await show(entry.number, std::move(entry.content));
        if (result.ok())
            ++delivered;
        else
            logDiagnostic(QStringLiteral("Show notification error"), result.error);
    }
    co_return delivered;
}

QCoro::Task<> DbusNotifier::withdrawActions() {
    // The notifications with buttons are copied first, because each notify waits on the bus and
    // m_shown can change during those waits.
    QList<std::pair<int, NotificationContent>> withButtons;
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it) {
        if (!it->content.actions.isEmpty())
            withButtons.append({it.key(), it->content});
    }
    for (auto& [number, content] : withButtons) {
        content.silent = true; // the same notification again: no second sound
        // Shown again under the same number without actions, so the server replaces it in place
        // and the stored content no longer carries buttons.
        const NotifierResult result = co_await notify(number, std::move(content), false);
        if (!result.ok())
            logDiagnostic(QStringLiteral("Show notification error"), result.error);
    }
}

// A linear search by the server's id, because m_shown is keyed by the caller's number.
QHash<int, DbusNotifier::Shown>::iterator DbusNotifier::findShown(uint id) {
    for (auto it = m_shown.begin(); it != m_shown.end(); ++it) {
        if (it->id == id)
            return it;
    }
    return m_shown.end();
}

void DbusNotifier::onNotificationClosed(uint id, uint) {
    const auto it = findShown(id);
    if (it == m_shown.end()) {
        // One we closed ourselves, or one whose Notify answer has not arrived yet.
        m_closedUnknown.append(id);
        if (m_closedUnknown.size() > kClosedUnknownKept)
            m_closedUnknown.removeFirst();
        return;
    }
    // The entry is erased before report, so a handler that looks up or cancels this number already
    // finds it gone.
    NotifierEvent event{NotifierEvent::Kind::closed, it.key(), {}, it->content.payload};
    m_shown.erase(it);
    report(event);
}

void DbusNotifier::onActionInvoked(uint id, const QString& actionKey) {
    const auto it = findShown(id);
    if (it == m_shown.end())
        return;
    // Only keys this notification offered: a click on a plain one (shown without actions, or
    // withdrawn) answers nothing.
    const bool offered =
        std::any_of(it->content.actions.cbegin(), it->content.actions.cend(),
                    [&](const NotificationAction& action) { return action.key == actionKey; });
    if (!offered)
        return;
    // The notification stays in m_shown after an answer. It leaves only when the server reports it
    // closed or it is cancelled.
    report({NotifierEvent::Kind::activated, it.key(), actionKey, it->content.payload});
}
