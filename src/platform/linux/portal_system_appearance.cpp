/*
 * Tracks the portal's color-scheme setting: start() subscribes to SettingChanged on the session
 * bus and then asks once for the current value. Both paths pass the value through isDarkScheme to
 * setDark, which emits changed() only when the dark flag flips. m_started lets start() do its work
 * at most once, even when the bus is not connected and nothing was subscribed.
 */
#include "platform/linux/portal_system_appearance.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");
// A portal that does not answer within this time is taken as absent.
constexpr int kCallTimeoutMs = 2000;

} // namespace

void PortalSystemAppearance::start() {
    if (m_started)
        return;
    m_started = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The subscription comes before the first read, so a change made while that read is pending is
    // still delivered.
    bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    readInitial(true);
}

void PortalSystemAppearance::readInitial(bool useReadOne) {
    // ReadOne answers the value itself; older portals only have Read, which wraps it once more.
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                       useReadOne ? QStringLiteral("ReadOne")
                                                                  : QStringLiteral("Read"));
    call << kNamespace << kKey;
    auto* watcher = new QDBusPendingCallWatcher(
        QDBusConnection::sessionBus().asyncCall(call, kCallTimeoutMs), this);
    // The watcher is parented to this object and deleted once it has answered. An UnknownMethod
    // error from ReadOne retries once with Read; any other error or a timeout leaves the current
    // value (light by default) unchanged.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, useReadOne] {
        watcher->deleteLater();
        QDBusPendingReply<QDBusVariant> reply = *watcher;
        if (reply.isError()) {
            if (useReadOne && reply.error().type() == QDBusError::UnknownMethod)
                readInitial(false);
            return;
        }
        setDark(isDarkScheme(reply.value().variant()));
    });
}

void PortalSystemAppearance::onSettingChanged(const QString& nameSpace, const QString& key,
                                              const QDBusVariant& value) {
    if (nameSpace == kNamespace && key == kKey)
        setDark(isDarkScheme(value.variant()));
}

// Unwraps at most four levels, each a QDBusVariant or a QDBusArgument that holds one. For example,
// Read's v(v(u)) holding 1 takes two steps to reach the uint 1 and answers dark. A value that is
// not an unsigned integer, or any scheme other than 1, answers light.
bool PortalSystemAppearance::isDarkScheme(const QVariant& value) {
    QVariant inner = value;
    // Unwrap nested variants (Read returns v(v(u))).
    for (int depth = 0; depth < 4; ++depth) {
        if (inner.canConvert<QDBusVariant>() && inner.userType() == qMetaTypeId<QDBusVariant>()) {
            inner = inner.value<QDBusVariant>().variant();
        } else if (inner.userType() == qMetaTypeId<QDBusArgument>()) {
            QDBusVariant unwrapped;
            inner.value<QDBusArgument>() >> unwrapped;
            inner = unwrapped.variant();
        } else {
            break;
        }
    }
    bool ok = false;
    const uint scheme = inner.toUInt(&ok);
    return ok && scheme == 1;
}

void PortalSystemAppearance::setDark(bool dark) {
    if (dark == m_dark)
        return;
    m_dark = dark;
    Q_EMIT changed();
}
