// Integration test against a real notification server: dunst on a private session bus and a
// private X display. Skipped, with the reason, where those programs are missing or cannot start.

#include <QtGlobal>

#if defined(Q_OS_LINUX) // the notifier under test is the Linux one

#include "platform/linux/dbus_notifier.h"

#include "core/utils/settings_store.h"
#include "services/notification_service.h"
#include "services/reminder_notifications.h"
#include "services/reminder_pass.h"
#include "support/clock_fixture.h"
#include "support/record_builders.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/prctl.h>

#include <csignal>
#include <memory>
#include <optional>

namespace {

const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");

void pump(int ms, const std::function<bool()>& until) {
    QElapsedTimer timer;
    timer.start();
    while (!until() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A session bus that activates nothing, an X display and dunst, for this test alone.
class PrivateDesktop {
public:
    ~PrivateDesktop() {
        if (!m_connectionName.isEmpty())
            QDBusConnection::disconnectFromBus(m_connectionName);
        for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
            (*it)->terminate();
            if (!(*it)->waitForFinished(2000))
                (*it)->kill();
            (*it)->waitForFinished(1000);
        }
    }

    // Empty when running; otherwise why not.
    QString start() {
        for (const char* program : {"dbus-daemon", "Xvfb", "dunst", "dunstctl", "dbus-send"}) {
            if (QStandardPaths::findExecutable(QString::fromUtf8(program)).isEmpty())
                return QString::fromUtf8(program) + QStringLiteral(" is not installed");
        }
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write the bus configuration");
        file.write(
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>"
            "<auth>EXTERNAL</auth><policy context=\"default\">"
            "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
            "<allow own=\"*\"/></policy></busconfig>\n");
        file.close();
        QFile dunstrc(m_dir.filePath(QStringLiteral("dunstrc"))); // dunst's defaults
        if (!dunstrc.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write the dunst configuration");
        dunstrc.close();

        QProcess& bus = spawn(QStringLiteral("dbus-daemon"),
                              {QStringLiteral("--config-file=") + config,
                               QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        m_address = firstLine(bus);
        if (m_address.isEmpty())
            return QStringLiteral("dbus-daemon did not start");

        QProcess& x =
            spawn(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                           QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        const QString display = firstLine(x);
        if (display.isEmpty())
            return QStringLiteral("Xvfb did not start");
        m_environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + display);
        m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);

        QProcess& dunst =
            spawn(QStringLiteral("dunst"),
                  {QStringLiteral("-config"), m_dir.filePath(QStringLiteral("dunstrc"))});
        m_connectionName = QStringLiteral("kavrel-dunst-test");
        m_bus = QDBusConnection::connectToBus(m_address, m_connectionName);
        if (!m_bus->isConnected())
            return QStringLiteral("cannot connect to the private bus");
        pump(5000, [&] {
            return m_bus->interface()->isServiceRegistered(kNotifications) ||
                   dunst.state() == QProcess::NotRunning;
        });
        if (!m_bus->interface()->isServiceRegistered(kNotifications))
            return QStringLiteral("dunst did not take the notification service: ") +
                   QString::fromUtf8(dunst.readAllStandardError()).trimmed();
        return {};
    }

    QDBusConnection bus() const { return *m_bus; }

    // `dunstctl` with its arguments, on this desktop; its standard output.
    QByteArray dunstctl(const QStringList& args) {
        QProcess process;
        process.setProcessEnvironment(m_environment);
        process.start(QStringLiteral("dunstctl"), args);
        process.waitForFinished(5000);
        return process.readAllStandardOutput();
    }

    int shownCount() {
        return dunstctl({QStringLiteral("count"), QStringLiteral("displayed")}).trimmed().toInt() +
               dunstctl({QStringLiteral("count"), QStringLiteral("waiting")}).trimmed().toInt();
    }

    // (summary, body, appname) of every notification in dunst's history.
    QList<QStringList> history() {
        QList<QStringList> found;
        const QJsonDocument document =
            QJsonDocument::fromJson(dunstctl({QStringLiteral("history")}));
        for (const QJsonValue& entry : document[QStringLiteral("data")][0].toArray()) {
            const auto text = [&](const char* key) {
                return entry[QString::fromUtf8(key)][QStringLiteral("data")].toString();
            };
            found.append({text("summary"), text("body"), text("appname")});
        }
        return found;
    }

private:
    QProcess& spawn(const QString& program, const QStringList& args) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& key : m_environment.keys())
            environment.insert(key, m_environment.value(key));
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::SeparateChannels);
        // Should the test process die, its private desktop goes with it.
        process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        process->start(program, args);
        m_processes.push_back(std::move(process));
        return *m_processes.back();
    }

    static QString firstLine(QProcess& process) {
        QElapsedTimer timer;
        timer.start();
        while (!process.canReadLine() && timer.elapsed() < 5000) {
            if (!process.waitForReadyRead(200) && process.state() == QProcess::NotRunning)
                return {};
        }
        return QString::fromUtf8(process.readLine()).trimmed();
    }

    QTemporaryDir m_dir;
    QString m_address;
    QString m_connectionName;
    std::optional<QDBusConnection> m_bus;
    QProcessEnvironment m_environment;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

TEST(DunstIntegration, ReminderPassReachesARealNotificationServer) {
    PrivateDesktop desktop;
    if (const QString why = desktop.start(); !why.isEmpty())
        GTEST_SKIP() << "no private desktop for the notification test: " << why.toStdString();

    const DateTime now = DateTime::local(2025, 3, 15, 10, 0, 0);
    ScopedClock clock(now);
    PaymentItem item = makeItem(QStringLiteral("d"), 2, QDate(2025, 3, 15), {0});
    item.title = QStringLiteral("Kira");
    item.installments[0].amount = 12500.0;

    MemorySettingsStore settings;
    DbusNotifier notifier(desktop.bus());
    NotificationService service(notifier, settings);
    const ReminderPassResult result = QCoro::waitFor(runReminderPass(notifier, service, {item}));
    ASSERT_TRUE(result.initialized) << result.error.toStdString();
    EXPECT_EQ(result.dueCount, 1);
    EXPECT_EQ(result.shown, 1); // today's reminder; next month's stays behind
    EXPECT_EQ(notifier.scheduledCount(), 1);
    EXPECT_EQ(desktop.shownCount(), 2);

    // Cancelling closes a shown notification; a scheduled one appears when its moment comes.
    QCoro::waitFor(service.cancelNotification(NotificationService::kSummaryNumber));
    pump(2000, [&] { return desktop.shownCount() == 1; });
    EXPECT_EQ(desktop.shownCount(), 1);
    service.setAlertMode(NotificationAlertMode::silent);
    QCoro::waitFor(service.scheduleNotification(42, QStringLiteral("Sessiz"),
                                                QStringLiteral("Zamanı geldi"),
                                                now.addMicros(200'000), QString()));
    pump(3000, [&] { return desktop.shownCount() == 2; });
    EXPECT_EQ(desktop.shownCount(), 2);

    desktop.dunstctl({QStringLiteral("close-all")});
    pump(2000, [&] { return desktop.history().size() >= 3; });
    const QList<QStringList> history = desktop.history();
    const QString app = QStringLiteral("Tessar Orvanta Pro");
    EXPECT_TRUE(history.contains(
        QStringList{QStringLiteral("Ödeme Hatırlatması: Kira"),
                    QStringLiteral("Taksit 1/2 (12500.00 TRY) - Bugün son ödeme günü!"), app}));
    EXPECT_TRUE(
        history.contains(QStringList{QStringLiteral("🔔 Yaklaşan / Bekleyen Ödeme Hatırlatması (1)"),
                                     QStringLiteral("Kira (Bugün son gün!)"), app}));
    EXPECT_TRUE(history.contains(
        QStringList{QStringLiteral("Sessiz"), QStringLiteral("Zamanı geldi"), app}));
}

} // namespace

#endif
