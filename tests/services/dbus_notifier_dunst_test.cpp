// Integration tests against notification servers on a private session bus: dunst (a real
// server with actions) on a private X display, and a small server of the test's own that
// advertises what the test chooses. Skipped, with the reason, where the programs are missing
// or cannot start.

#include <QtGlobal>

#if defined(Q_OS_LINUX) // the notifier under test is the Linux one

#include "platform/linux/dbus_notifier.h"

#include "core/config/setting_keys.h"
#include "core/utils/settings_store.h"
#include "data/database/reminder_snooze_store.h"
#include "data/database/sqlite_helper.h"
#include "data/repositories/payment_repository.h"
#include "services/app_services.h"
#include "services/notification_service.h"
#include "services/reminder_actions.h"
#include "services/reminder_notifications.h"
#include "services/reminder_pass.h"
#include "support/clock_fixture.h"
#include "support/kavrelctl_run.h"
#include "support/record_builders.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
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

using namespace std::chrono_literals;

// The freedesktop notification service's bus name and object path. dunst and the fake server both
// claim them, and the notifier under test addresses its calls to them.
const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// Runs the Qt event loop in slices of at most 10 ms until `until` holds or `ms` milliseconds pass.
// It then returns the predicate once more, so callers can assert on it. A predicate that is never
// true makes this a timed wait that still delivers queued D-Bus messages.
bool pump(int ms, const std::function<bool()>& until) {
    QElapsedTimer timer;
    timer.start();
    while (!until() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Evaluated again instead of returning a remembered value, so a condition that became true
    // during the last slice is still reported.
    return until();
}

// A session bus that activates nothing and, when asked, an X display with dunst, for one test.
class PrivateDesktop {
public:
    // Named connections are dropped first, so nothing stays attached to a bus that is about to
    // stop.
    ~PrivateDesktop() {
        for (const QString& name : m_connections)
            QDBusConnection::disconnectFromBus(name);
        // Stops the processes in reverse start order: dunst, then Xvfb, then dbus-daemon. Each
        // gets SIGTERM and two seconds to finish before it is killed.
        for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
            (*it)->terminate();
            if (!(*it)->waitForFinished(2000))
                (*it)->kill();
            (*it)->waitForFinished(1000);
        }
    }

    // Empty when running; otherwise why not.
    QString start(bool withDunst) {
        // Every needed executable is checked before anything is spawned, so a missing one gives a
        // skip reason without leaving a half-built desktop running.
        QStringList programs{QStringLiteral("dbus-daemon")};
        if (withDunst)
            programs << QStringLiteral("Xvfb") << QStringLiteral("dunst")
                     << QStringLiteral("dunstctl");
        for (const QString& program : programs) {
            if (QStandardPaths::findExecutable(program).isEmpty())
                return program + QStringLiteral(" is not installed");
        }
        // QTemporaryDir can fail to create its folder, and every file below lives in it.
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        // The bus policy lets any connection own any name and send anywhere. This is what lets the
        // fake server and the extra test connections take or imitate the notification service.
        if (!write(config,
                   "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                   "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>"
                   "<auth>EXTERNAL</auth><policy context=\"default\">"
                   "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                   "<allow own=\"*\"/></policy></busconfig>\n"))
            return QStringLiteral("cannot write the bus configuration");
        // `--print-address=1` makes dbus-daemon write its address to standard output once it is
        // listening, so reading that line is also the readiness check. `--nofork` keeps the daemon
        // as the child QProcess can stop.
        QProcess& bus = spawn(QStringLiteral("dbus-daemon"),
                              {QStringLiteral("--config-file=") + config,
                               QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        m_address = firstLine(bus);
        if (m_address.isEmpty())
            return QStringLiteral("dbus-daemon did not start");
        // Kept in m_environment so that dunst and every dunstctl call use the private bus instead
        // of the user's session.
        m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        // The services under test use this connection. startDunst also polls its bus interface for
        // dunst's registration.
        m_bus = connect(QStringLiteral("client"));
        if (!m_bus->isConnected())
            return QStringLiteral("cannot connect to the private bus");
        // dunst starts only after the bus exists, because it has to register on it.
        return withDunst ? startDunst() : QString();
    }

    // Dereferences m_bus, so it is usable only after start() got past connecting.
    QDBusConnection bus() const { return *m_bus; }
    // The environment of a program on this desktop.
    QProcessEnvironment environment() const { return m_environment; }
    // Each name opens its own connection, which has its own unique bus name. The fake server and
    // the "other" sender depend on this to appear as distinct peers. The names are recorded so the
    // destructor can disconnect them.
    QDBusConnection connect(const QString& name) {
        const QString full = QStringLiteral("kavrel-notify-test-") + name;
        m_connections.append(full);
        return QDBusConnection::connectToBus(m_address, full);
    }

    // `dunstctl` with its arguments, on this desktop; its standard output.
    QByteArray dunstctl(const QStringList& args) {
        // Runs with m_environment so it reaches dunst on the private bus. The five-second wait
        // bounds a hung call, and standard output is read whether or not it finished.
        QProcess process;
        process.setProcessEnvironment(m_environment);
        process.start(QStringLiteral("dunstctl"), args);
        process.waitForFinished(5000);
        return process.readAllStandardOutput();
    }

    // Adds waiting to displayed, so a notification dunst holds back still counts. Output that is
    // not a number, including empty output from a failed call, counts as 0.
    int shownCount() {
        return dunstctl({QStringLiteral("count"), QStringLiteral("displayed")}).trimmed().toInt() +
               dunstctl({QStringLiteral("count"), QStringLiteral("waiting")}).trimmed().toInt();
    }

    // (summary, body, appname, icon found) of every notification in dunst's history.
    QList<QStringList> history() {
        // dunstctl history prints JSON whose "data"[0] is the list of entries, with each field's
        // value under its own "data" key. Malformed or empty output gives an empty list.
        QList<QStringList> found;
        const QJsonDocument document =
            QJsonDocument::fromJson(dunstctl({QStringLiteral("history")}));
        for (const QJsonValue& entry : document[QStringLiteral("data")][0].toArray()) {
            const auto text = [&](const char* key) {
                return entry[QString::fromUtf8(key)][QStringLiteral("data")].toString();
            };
            // The icon path is reduced to a marker, so comparisons do not depend on the temporary
            // folder's path.
            found.append(
                {text("summary"), text("body"), text("appname"),
                 text("icon_path").isEmpty() ? QStringLiteral("no icon") : QStringLiteral("icon")});
        }
        return found;
    }

    // Closed notifications reach dunst's history with some delay. This polls until at least
    // `atLeast` entries are there, or ten seconds pass, and then returns a fresh read either way.
    QList<QStringList> closeAllAndReadHistory(qsizetype atLeast) {
        dunstctl({QStringLiteral("close-all")});
        pump(10000, [&] { return history().size() >= atLeast; });
        return history();
    }

    // Picks, through dunst's context menu, the first action whose menu line starts with
    // `line` ("#Ödendi (Ödeme Hatırlatması: Kira)"); false when the menu had none.
    bool pick(const QString& line) {
        // The order matters. The wanted line is written first, and any old menu file is removed,
        // so the menu file's appearance means this call's menu. Then dunst is asked to open its
        // context menu, which pipes the menu lines to the picker script. The script echoes the
        // matching line back, and dunst invokes that action.
        write(m_dir.filePath(QStringLiteral("want")), line.toUtf8());
        QFile::remove(m_dir.filePath(QStringLiteral("menu")));
        dunstctl({QStringLiteral("context")});
        QFile menu(m_dir.filePath(QStringLiteral("menu")));
        // The script renames the file into place, so once it exists it already holds the whole
        // menu.
        pump(10000, [&] { return menu.exists(); });
        // True only if the menu arrived within ten seconds and listed the line. A missing action
        // therefore fails even though dunst got an empty answer.
        return menu.open(QIODevice::ReadOnly) && menu.readAll().contains(line.toUtf8());
    }

private:
    QString startDunst() {
        // With `-displayfd 1`, Xvfb picks a free display number itself and prints it on standard
        // output, so the test never collides with a display already in use.
        QProcess& x =
            spawn(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                           QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        const QString display = firstLine(x);
        if (display.isEmpty())
            return QStringLiteral("Xvfb did not start");
        // Only programs spawned after this point see DISPLAY, because spawn copies the environment
        // when it starts each process.
        m_environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + display);

        // The program's icon under its installed name, where dunst looks for icons.
        QImage icon(48, 48, QImage::Format_ARGB32);
        icon.fill(Qt::darkCyan);
        // Saved in the folder that dunstrc names as icon_path, so a notification that asks for the
        // icon by this name gets it. history() then reports "icon".
        icon.save(m_dir.filePath(QStringLiteral("com.tessar.kavrel.png")));
        // dunst's menu goes to this script, which answers the line the test wants.
        const QString picker = m_dir.filePath(QStringLiteral("pick.sh"));
        // The menu appears whole (renamed into place) for the test to read.
        write(picker, QStringLiteral("#!/bin/sh\n"
                                     "cat > %1/menu.part && mv %1/menu.part %1/menu\n"
                                     "grep -m1 -F -e \"$(cat %1/want)\" %1/menu\n")
                          .arg(m_dir.path())
                          .toUtf8());
        // dunst runs the picker as a program, so it needs the execute bit.
        QFile::setPermissions(picker, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString dunstrc = m_dir.filePath(QStringLiteral("dunstrc"));
        // `dmenu` routes the context menu through the picker script, and `icon_path` adds the
        // temporary folder to dunst's icon search.
        write(dunstrc, QStringLiteral("[global]\ndmenu = %1\nicon_path = %2\n")
                           .arg(picker, m_dir.path())
                           .toUtf8());

        // `-config` points dunst at this file.
        QProcess& dunst = spawn(QStringLiteral("dunst"), {QStringLiteral("-config"), dunstrc});
        // Also stops waiting if dunst exits, for example when it cannot open the display. The
        // failure is then reported without waiting the full five seconds.
        pump(5000, [&] {
            return m_bus->interface()->isServiceRegistered(kNotifications) ||
                   dunst.state() == QProcess::NotRunning;
        });
        // dunst's error output becomes part of the skip reason.
        if (!m_bus->interface()->isServiceRegistered(kNotifications))
            return QStringLiteral("dunst did not take the notification service: ") +
                   QString::fromUtf8(dunst.readAllStandardError()).trimmed();
        return {};
    }

    // Truncates the file, and succeeds only if it opened and every byte was written.
    static bool write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // Each child gets the system environment with m_environment laid over it at spawn time. The
    // process is owned by m_processes and returned by reference. Because each one is held through
    // unique_ptr, the reference stays valid when the vector grows.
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

    // Waits up to about five seconds for a whole line. It returns empty at once if the process has
    // exited with nothing more to read. After the timeout it returns whatever readLine gives,
    // possibly empty.
    static QString firstLine(QProcess& process) {
        QElapsedTimer timer;
        timer.start();
        while (!process.canReadLine() && timer.elapsed() < 5000) {
            if (!process.waitForReadyRead(200) && process.state() == QProcess::NotRunning)
                return {};
        }
        return QString::fromUtf8(process.readLine()).trimmed();
    }

    // Holds bus.conf, dunstrc, the icon, the picker script and its want/menu files. The destructor
    // body stops the programs before this member removes the folder.
    QTemporaryDir m_dir;
    QString m_address;
    QStringList m_connections;
    // Empty until start() connects. optional is used because the connection object has no empty
    // state of its own.
    std::optional<QDBusConnection> m_bus;
    // Starts as the system environment, then gains the bus address and, with dunst, DISPLAY.
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

// The services of one program run over a data folder that outlives them, notifying on the
// private bus: a one-shot reminder pass by default, the window with `oneShot` false.
std::unique_ptr<AppServices> servicesOn(const QTemporaryDir& data, QDBusConnection bus,
                                        bool oneShot = true) {
    // The database file sits in `data`, so a second call over the same folder sees what the first
    // stored, as a new process would. Settings live in memory with the EULA flag set. Of the
    // platform, only the notifier is real: a DbusNotifier on the given connection.
    AppServicesSetup setup;
    setup.databasePath = data.filePath(QStringLiteral("kavrel.db"));
    setup.settings = std::make_unique<MemorySettingsStore>();
    setup.settings->set(SettingKeys::eulaAccepted, true);
    setup.platform = Platform::unavailable();
    setup.platform.notifier = std::make_unique<DbusNotifier>(bus);
    setup.oneShot = oneShot;
    return std::make_unique<AppServices>(std::move(setup));
}

// The `{0}` reminder list is the same argument the burst test uses to set how many days before due
// a reminder comes. Here it makes reminders fall on the due day itself.
PaymentItem plan(const QString& id, const QString& title, int count, QDate firstDue) {
    PaymentItem item = makeItem(id, count, firstDue, {0});
    item.title = title;
    return item;
}

// Searches the plans read back from the store, so the result shows what the services wrote.
// Returns nullopt when no instalment has that id.
std::optional<Installment> storedInstallment(AppServices& services, const QString& id) {
    for (const PaymentItem& item : services.store().getAllPaymentItems(true)) {
        for (const Installment& installment : item.installments) {
            if (installment.id == id)
                return installment;
        }
    }
    return std::nullopt;
}

TEST(DunstIntegration, ReminderPassReachesARealNotificationServer) {
    PrivateDesktop desktop;
    if (const QString why = desktop.start(true); !why.isEmpty())
        GTEST_SKIP() << "no private desktop for the notification test: " << why.toStdString();

    const DateTime now = DateTime::local(2025, 3, 15, 10, 0, 0);
    ScopedClock clock(now);
    PaymentItem item = plan(QStringLiteral("d"), QStringLiteral("Kira"), 2, QDate(2025, 3, 15));
    item.installments[0].amount = 12500.0;
    QTemporaryDir data;
    auto services = servicesOn(data, desktop.bus());
    services->store().insertPaymentItem(item);
    auto& notifier = static_cast<DbusNotifier&>(*services->platform().notifier);

    // The reminder pass is a coroutine. waitFor runs the event loop until it completes.
    const ReminderPassResult result = QCoro::waitFor(runReminderPass(*services));
    ASSERT_TRUE(result.initialized) << result.error.toStdString();
    EXPECT_EQ(result.dueCount, 1);
    EXPECT_EQ(result.shown, 1); // today's reminder; next month's stays behind
    EXPECT_TRUE(result.answering);
    EXPECT_EQ(notifier.scheduledCount(), 1);
    // Two notifications are on screen: today's reminder and the summary. The history below
    // confirms both.
    EXPECT_EQ(desktop.shownCount(), 2);

    // Cancelling closes a shown notification; a scheduled one appears when its moment comes.
    NotificationService& service = services->notifications();
    // Cancelling the summary closes it on the server, so the count drops from 2 to 1.
    QCoro::waitFor(service.cancelNotification(NotificationService::kSummaryNumber));
    pump(10000, [&] { return desktop.shownCount() == 1; });
    EXPECT_EQ(desktop.shownCount(), 1);
    service.setAlertMode(NotificationAlertMode::silent);
    // Due 200 ms after the fixed clock's current time. The count reaching 2 shows the notifier
    // delivered it.
    QCoro::waitFor(service.scheduleNotification(42, QStringLiteral("Sessiz"),
                                                QStringLiteral("Zamanı geldi"),
                                                now.addMicros(200'000), QString()));
    pump(10000, [&] { return desktop.shownCount() == 2; });
    EXPECT_EQ(desktop.shownCount(), 2);

    // Closed by the user: the pass stops waiting for clicks.
    QCoro::Task<> answering = answerReminderClicks(*services, 60s);
    // At least three history entries: the reminder, the cancelled summary and the silent one.
    // Closing the last open ones is what ends the answering task.
    const QList<QStringList> history = desktop.closeAllAndReadHistory(3);
    // The task's 60-second limit is far beyond this 10-second wait, so readiness here comes from
    // the closing and not from the timeout.
    pump(10000, [&] { return answering.isReady(); });
    EXPECT_TRUE(answering.isReady()) << "open: " << service.openCount();

    const QString app = QStringLiteral("Tessar Orvanta Pro");
    const QString icon = QStringLiteral("icon"); // found under the installed name
    EXPECT_TRUE(history.contains(QStringList{
        QStringLiteral("Ödeme Hatırlatması: Kira"),
        QStringLiteral("Taksit 1/2 (12500.00 TRY) - Bugün son ödeme günü!"), app, icon}));
    EXPECT_TRUE(
        history.contains(QStringList{QStringLiteral("🔔 Yaklaşan / Bekleyen Ödeme Hatırlatması (1)"),
                                     QStringLiteral("Kira (Bugün son gün!)"), app, icon}));
    EXPECT_TRUE(history.contains(
        QStringList{QStringLiteral("Sessiz"), QStringLiteral("Zamanı geldi"), app, icon}));
}

TEST(DunstIntegration, PaidPutOffAndOpenedFromTheNotifications) {
    PrivateDesktop desktop;
    if (const QString why = desktop.start(true); !why.isEmpty())
        GTEST_SKIP() << "no private desktop for the notification test: " << why.toStdString();
    ScopedClock clock(DateTime::local(2025, 3, 15, 10, 0, 0));
    QTemporaryDir data;
    auto services = servicesOn(data, desktop.bus());
    services->store().insertPaymentItem(
        plan(QStringLiteral("kira"), QStringLiteral("Kira"), 2, QDate(2025, 3, 15)));
    services->store().insertPaymentItem(
        plan(QStringLiteral("aidat"), QStringLiteral("Aidat"), 1, QDate(2025, 3, 15)));
    QStringList opened;
    // Records the plan ids it is asked to open instead of opening a window.
    services->reminderActions().setPlanOpener([&](const QString& id) { opened.append(id); });
    QStringList answered;
    // Uses `actions` as the context object, so the connection ends with that ReminderActions. It
    // must be called again for each new services instance.
    const auto listen = [&answered](ReminderActions& actions) {
        QObject::connect(&actions, &ReminderActions::handled, &actions,
                         [&answered](const QString& key) { answered.append(key); });
    };
    listen(services->reminderActions());
    // Picks are only handled while the pass is answering clicks, hence the hard assertion.
    ASSERT_TRUE(QCoro::waitFor(runReminderPass(*services)).answering);

    // A click on the notification opens its plan.
    ASSERT_TRUE(desktop.pick(QStringLiteral("#Planı Aç (Ödeme Hatırlatması: Kira)")));
    // The `handled` signal is the synchronisation point. Each handled pick adds one key.
    ASSERT_TRUE(pump(10000, [&] { return answered.size() == 1; }));
    EXPECT_EQ(opened, QStringList{QStringLiteral("kira")});

    // "Ödendi" pays that instalment, and only it.
    ASSERT_TRUE(desktop.pick(QStringLiteral("#Ödendi (Ödeme Hatırlatması: Kira)")));
    ASSERT_TRUE(pump(10000, [&] { return answered.size() == 2; }));
    // Instalment ids are the plan id with `-i1`, `-i2` in order, as set up through makeItem.
    EXPECT_TRUE(storedInstallment(*services, QStringLiteral("kira-i1"))->isPaid);
    EXPECT_FALSE(storedInstallment(*services, QStringLiteral("kira-i2"))->isPaid);
    EXPECT_FALSE(storedInstallment(*services, QStringLiteral("aidat-i1"))->isPaid);
    // The answered notification is gone: summary and Aidat remain.
    EXPECT_TRUE(pump(10000, [&] { return desktop.shownCount() == 2; }));

    // "Yarın Hatırlat" puts Aidat off to tomorrow's reminder time.
    ASSERT_TRUE(desktop.pick(QStringLiteral("#Yarın Hatırlat (Ödeme Hatırlatması: Aidat)")));
    ASSERT_TRUE(pump(10000, [&] { return answered.size() == 3; }));
    EXPECT_EQ(services->snoozes().until(QStringLiteral("aidat-i1")),
              DateTime::local(2025, 3, 16, 9, 30));
    // Closing everything and dropping the services stands in for the process ending, before the
    // next day's run over the same data folder.
    desktop.dunstctl({QStringLiteral("close-all")});
    services.reset();

    // The next morning's pass, a new process: the put-off reminder comes, counted from today.
    clock.set(DateTime::local(2025, 3, 16, 10, 0, 0));
    services = servicesOn(data, desktop.bus());
    answered.clear();
    listen(services->reminderActions());
    // Kira's first instalment is paid, and its second is a month away with a same-day threshold.
    // That leaves only Aidat's put-off reminder.
    EXPECT_EQ(QCoro::waitFor(runReminderPass(*services)).shown, 1);
    // Delivering the put-off reminder clears its snooze.
    EXPECT_FALSE(services->snoozes().until(QStringLiteral("aidat-i1"))); // delivered
    ASSERT_TRUE(desktop.pick(QStringLiteral("#Yarın Hatırlat (Ödeme Hatırlatması: Aidat)")));
    ASSERT_TRUE(pump(10000, [&] { return answered.size() == 1; }));
    EXPECT_EQ(services->snoozes().until(QStringLiteral("aidat-i1")),
              DateTime::local(2025, 3, 17, 9, 30));
    // Paid elsewhere (as kavrelctl pay does): it never comes again.
    services->repository().toggleInstallmentPaid(QStringLiteral("aidat-i1"), true);
    // The body counts days overdue from the original due date, 15 March, not from the snooze.
    QList<QStringList> history = desktop.closeAllAndReadHistory(1);
    EXPECT_TRUE(history.contains(
        QStringList{QStringLiteral("Ödeme Hatırlatması: Aidat"),
                    QStringLiteral("Taksit 1/1 (100.00 TRY) - 1 gün gecikti"),
                    QStringLiteral("Tessar Orvanta Pro"), QStringLiteral("icon")}));
    services.reset();

    clock.set(DateTime::local(2025, 3, 17, 10, 0, 0));
    services = servicesOn(data, desktop.bus());
    // On the third day Aidat is paid. Nothing is due, nothing is shown, and the pending snooze for
    // the 17th is gone as well.
    const ReminderPassResult last = QCoro::waitFor(runReminderPass(*services));
    EXPECT_EQ(last.shown, 0);
    EXPECT_EQ(last.dueCount, 0);
    EXPECT_EQ(desktop.shownCount(), 0);
    EXPECT_FALSE(services->snoozes().until(QStringLiteral("aidat-i1")));
}

TEST(DunstIntegration, ABurstOfTenShowsThreeAndOneSummary) {
    PrivateDesktop desktop;
    if (const QString why = desktop.start(true); !why.isEmpty())
        GTEST_SKIP() << "no private desktop for the notification test: " << why.toStdString();
    ScopedClock clock(DateTime::local(2025, 3, 17, 10, 0, 0)); // Monday after a weekend
    QTemporaryDir data;
    auto services = servicesOn(data, desktop.bus());
    // Ten reminders of this morning (each i days before its due date), the weekend's too.
    for (int i = 0; i < 10; ++i) {
        // Plan i is due on day 17+i with a single threshold of i days, so every plan's reminder
        // falls this morning.
        PaymentItem item =
            makeItem(QStringLiteral("p%1").arg(i), 1, QDate(2025, 3, 17).addDays(i), {i});
        item.title = QStringLiteral("Plan %1").arg(i);
        services->store().insertPaymentItem(item);
    }
    ASSERT_TRUE(QCoro::waitFor(runReminderPass(*services)).initialized);
    // Three reminders plus one summary reach the server out of the ten that are due.
    EXPECT_EQ(desktop.shownCount(), 4);
    const QList<QStringList> history = desktop.closeAllAndReadHistory(4);
    QStringList titles;
    for (const QStringList& entry : history)
        titles.append(entry.first());
    // Sorting puts the summary first, because its title starts with a digit, which sorts before
    // 'Ö'.
    titles.sort();
    // The most urgent three, and one summary of all ten.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("10 ödeme yaklaşıyor"),
                                   QStringLiteral("Ödeme Hatırlatması: Plan 0"),
                                   QStringLiteral("Ödeme Hatırlatması: Plan 1"),
                                   QStringLiteral("Ödeme Hatırlatması: Plan 2")}));
}

TEST(DunstIntegration, TheRealReminderPassAnswersUntilItsNotificationsAreClosed) {
    PrivateDesktop desktop;
    if (const QString why = desktop.start(true); !why.isEmpty())
        GTEST_SKIP() << "no private desktop for the notification test: " << why.toStdString();
    QTemporaryDir data;
    {
        // The fixed clock covers only the writing of the plans. The child process takes its time
        // from KAVREL_NOW instead.
        ScopedClock clock(DateTime::local(2025, 3, 17, 10, 0, 0));
        SqliteHelper store(data.filePath(QStringLiteral("kavrel.db")));
        store.insertPaymentItem(
            plan(QStringLiteral("kira"), QStringLiteral("Kira"), 2, QDate(2025, 3, 17)));
        store.insertPaymentItem(
            plan(QStringLiteral("aidat"), QStringLiteral("Aidat"), 1, QDate(2025, 3, 17)));
    }
    // The child reads its settings from this file in the data folder, so the EULA flag has to be
    // set on disk.
    QSettingsStore(data.filePath(QStringLiteral("kavrel-settings.ini")))
        .set(SettingKeys::eulaAccepted, true);
    QProcess pass;
    QProcessEnvironment environment = desktop.environment();
    environment.insert(QStringLiteral("KAVREL_DATA_DIR"), data.path());
    environment.insert(QStringLiteral("KAVREL_NOW"), QStringLiteral("2025-03-17T10:00:00"));
    pass.setProcessEnvironment(environment);
    pass.start(kavrelctlPath(), {QStringLiteral("remind")});
    // The generous limit allows for starting a separate process. Three means two reminders plus
    // the summary.
    ASSERT_TRUE(pump(30000, [&] { return desktop.shownCount() == 3; })); // two and a summary

    ASSERT_TRUE(desktop.pick(QStringLiteral("#Ödendi (Ödeme Hatırlatması: Kira)")));
    // Opens the database afresh on each call, so it sees what the child process wrote. Returns the
    // first paid instalment's id, or empty if none is paid.
    const auto paid = [&] {
        SqliteHelper store(data.filePath(QStringLiteral("kavrel.db")));
        for (const PaymentItem& item : store.getAllPaymentItems(false)) {
            for (const Installment& installment : item.installments) {
                if (installment.isPaid)
                    return installment.id;
            }
        }
        return QString();
    };
    EXPECT_TRUE(pump(10000, [&] { return !paid().isEmpty(); }));
    EXPECT_EQ(paid(), QStringLiteral("kira-i1"));
    // The pass keeps running while some of its notifications are still open.
    EXPECT_EQ(pass.state(), QProcess::Running); // two are still open

    // Both closed at once.
    desktop.dunstctl({QStringLiteral("close-all")});
    // Closing the last open notifications ends the pass. The exit code check includes its error
    // output.
    ASSERT_TRUE(pass.waitForFinished(30000));
    EXPECT_EQ(pass.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(pass.exitCode(), 0) << pass.readAllStandardError().toStdString();
}

// A notification server of the test's own: advertises what the test says and keeps what it
// was sent.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // The capabilities list is returned unchanged from GetCapabilities, and it decides what the
    // notifier sends.
    explicit FakeNotificationServer(QStringList capabilities)
        : m_capabilities(std::move(capabilities)) {}

    // One Notify call's arguments, as far as the test inspects them.
    struct Sent {
        uint replacesId = 0;
        QString appIcon;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };
    // Every Notify call in arrival order. The test reads it directly.
    QList<Sent> sent;

public Q_SLOTS:
    // Under QtDBus, the non-const reference parameters become D-Bus out arguments after the
    // returned server name.
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
        vendor = QStringLiteral("test");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake");
    }
    QStringList GetCapabilities() { return m_capabilities; }
    // A call without replacesId gets its 1-based position in `sent` as its id. The summary
    // therefore gets 1 and the reminder 2, which is the id the ActionInvoked signals below use. A
    // replacement keeps the id it replaces.
    uint Notify(const QString&, uint replacesId, const QString& appIcon, const QString&,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int) {
        sent.append({replacesId, appIcon, body, actions, hints});
        return replacesId != 0 ? replacesId : uint(sent.size());
    }
    // Closing is accepted and ignored. Nothing here tracks open notifications.
    void CloseNotification(uint) {}

private:
    QStringList m_capabilities;
};

TEST(NotificationServers, ActionsOnlyWhereAdvertisedAndAnsweredOnlyFromTheServer) {
    PrivateDesktop desktop;
    // Needs only the bus. The fake server stands in for dunst.
    if (const QString why = desktop.start(false); !why.isEmpty())
        GTEST_SKIP() << "no private bus for the notification test: " << why.toStdString();
    ScopedClock clock(DateTime::local(2025, 3, 15, 10, 0, 0));
    const PaymentItem item =
        plan(QStringLiteral("kira"), QStringLiteral("Kira & <Aidat>"), 1, QDate(2025, 3, 15));

    struct Case {
        const char* name;
        QStringList capabilities;
        bool buttons;
        QString summaryBody; // holds the plan's title
    };
    const QString plain = QStringLiteral("Kira & <Aidat> (Bugün son gün!)");
    const Case cases[] = {
        {"plain server", {QStringLiteral("body")}, false, plain},
        {"server with actions", {QStringLiteral("actions")}, true, plain},
        {"server with markup",
         {QStringLiteral("actions"), QStringLiteral("body-markup")},
         true,
         QStringLiteral("Kira &amp; &lt;Aidat&gt; (Bugün son gün!)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeNotificationServer server(c.capabilities);
        // Each case gets its own connection, named after the case with hyphens for spaces.
        QDBusConnection serverBus = desktop.connect(QString::fromUtf8(c.name).replace(u' ', u'-'));
        ASSERT_TRUE(serverBus.registerObject(kPath, &server, QDBusConnection::ExportAllSlots));
        // Only possible because the previous case released the name at its end.
        ASSERT_TRUE(serverBus.registerService(kNotifications));

        QTemporaryDir data;
        auto services = servicesOn(data, desktop.bus());
        services->store().insertPaymentItem(item);
        const ReminderPassResult result = QCoro::waitFor(runReminderPass(*services));
        ASSERT_TRUE(result.initialized) << result.error.toStdString();
        EXPECT_EQ(result.answering, c.buttons);
        // The summary is sent first and the reminder second, which gives them ids 1 and 2.
        ASSERT_EQ(server.sent.size(), 2); // the summary, then the reminder
        EXPECT_EQ(server.sent.first().body, c.summaryBody);
        const FakeNotificationServer::Sent& reminder = server.sent.last();
        EXPECT_EQ(reminder.appIcon, QStringLiteral("com.tessar.kavrel"));
        EXPECT_EQ(reminder.hints.value(QStringLiteral("image-path")),
                  QStringLiteral("com.tessar.kavrel"));
        EXPECT_EQ(reminder.hints.value(QStringLiteral("desktop-entry")),
                  QStringLiteral("com.tessar.kavrel"));
        EXPECT_EQ(reminder.body, QStringLiteral("Taksit 1/1 (100.00 TRY) - Bugün son ödeme günü!"));
        EXPECT_EQ(reminder.actions.isEmpty(), !c.buttons);
        if (c.buttons) {
            EXPECT_EQ(reminder.actions,
                      (QStringList{QStringLiteral("default"), QStringLiteral("Planı Aç"),
                                   QStringLiteral("pay"), QStringLiteral("Ödendi"),
                                   QStringLiteral("snooze"), QStringLiteral("Yarın Hatırlat")}));
            // The same signal from another program on the bus pays nothing.
            QDBusConnection other = desktop.connect(QStringLiteral("other"));
            // Sent from a connection that does not own the service name. It carries the reminder's
            // id and the pay action, the same as the real signal below.
            QDBusMessage spoof =
                QDBusMessage::createSignal(kPath, kNotifications, QStringLiteral("ActionInvoked"));
            spoof << uint(2) << QStringLiteral("pay");
            other.send(spoof);
            // Waits the full 500 ms, since the predicate never holds.
            pump(500, [] { return false; }); // time for it to arrive, were it let through
            EXPECT_FALSE(storedInstallment(*services, QStringLiteral("kira-i1"))->isPaid);
            QDBusMessage invoked =
                QDBusMessage::createSignal(kPath, kNotifications, QStringLiteral("ActionInvoked"));
            invoked << uint(2) << QStringLiteral("pay");
            // The same signal from the connection that owns the service name, which is accepted.
            serverBus.send(invoked);
            EXPECT_TRUE(pump(10000, [&] {
                return storedInstallment(*services, QStringLiteral("kira-i1"))->isPaid;
            }));
            // Nobody closes the summary: at the limit the pass takes its buttons off, quietly,
            // in place, and ends.
            QCoro::waitFor(answerReminderClicks(*services, 50ms));
            // The third call replaces the summary, id 1, without actions and with sound
            // suppressed.
            ASSERT_EQ(server.sent.size(), 3);
            EXPECT_EQ(server.sent.last().replacesId, 1u);
            EXPECT_TRUE(server.sent.last().actions.isEmpty());
            EXPECT_EQ(server.sent.last().hints.value(QStringLiteral("suppress-sound")), true);
        }
        // Releases the name and object path so the next case's server can claim them.
        serverBus.unregisterService(kNotifications);
        serverBus.unregisterObject(kPath);
    }
}

} // namespace

#include "dbus_notifier_dunst_test.moc"

#endif
