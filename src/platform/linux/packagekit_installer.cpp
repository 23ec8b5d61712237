/*
 * Hands a package file to PackageKit's Modify2 interface on the session bus when that service is
 * running or can be started on demand. When it is not, or the message cannot be sent, the answer
 * is a manual hand-off. Either way the answer carries an apt command with the shell-quoted path
 * for the user to fall back on.
 */
#include "platform/linux/packagekit_installer.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.PackageKit");

// A name registered now counts, and so does one the bus can start on demand; a failed query for
// startable names counts as unreachable.
bool packageInstallerReachable(const QDBusConnection& bus) {
    if (!bus.isConnected())
        return false;
    QDBusConnectionInterface* names = bus.interface();
    if (names->isServiceRegistered(kService))
        return true;
    const QDBusReply<QStringList> activatable = names->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(kService);
}

// Wraps the path in single quotes and turns each inner quote into '\'' (close, escaped quote,
// reopen), so /tmp/it's.deb becomes '/tmp/it'\''s.deb' and the shell sees one word.
QString shellQuoted(const QString& path) {
    QString quoted = path;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

} // namespace

QCoro::Task<InstallHandOff> PackageKitInstaller::install(const QString& packagePath) {
    const QString command = QStringLiteral("sudo apt install ") + shellQuoted(packagePath);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!packageInstallerReachable(bus))
        co_return InstallHandOff{InstallHandOff::Kind::manual, command};

    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/PackageKit"),
                                       QStringLiteral("org.freedesktop.PackageKit.Modify2"),
                                       QStringLiteral("InstallPackageFiles"));
    call << QStringList{packagePath} << QStringLiteral("show-confirm-search,show-finished")
         << QVariantMap{};
    // The installer answers only when the user is done with it; the program does not wait.
    if (!bus.send(call))
        co_return InstallHandOff{InstallHandOff::Kind::manual, command};
    co_return InstallHandOff{InstallHandOff::Kind::packageManager, command};
}
