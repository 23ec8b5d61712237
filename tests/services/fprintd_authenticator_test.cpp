// The fprintd client against a scripted fprintd on a private bus of its own.
#if defined(__linux__)

#include "platform/linux/fprintd_authenticator.h"

#include "core/utils/diagnostic_log.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// This is both the path GetDefaultDevice returns and the path FakeDevice is registered at, so the
// client reaches the fake reader through the manager.
const QString kDevicePath = QStringLiteral("/net/reactivated/Fprint/Device/0");

class FakeManager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "net.reactivated.Fprint.Manager")
public:
    bool hasDevice = true;

public Q_SLOTS:
    // After sendErrorReply, QtDBus ignores the return value, so the client sees only the
    // NoSuchDevice error.
    QDBusObjectPath GetDefaultDevice() {
        if (!hasDevice)
            sendErrorReply(QStringLiteral("net.reactivated.Fprint.Error.NoSuchDevice"),
                           QStringLiteral("no devices"));
        return QDBusObjectPath(kDevicePath);
    }
};

class FakeDevice : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "net.reactivated.Fprint.Device")
public:
    // One enrolled finger by default; emptying the list turns ListEnrolledFingers into a
    // NoEnrolledPrints error.
    QStringList fingers{QStringLiteral("right-index-finger")};
    bool claimFails = false;
    // Statuses sent one after another once verification starts.
    QList<QPair<QString, bool>> statuses;
    // Runs through a zero-delay timer, so it fires after VerifyStart has returned its reply.
    std::function<void()> onVerifyStart;
    // Holds each method call in order, with its argument appended after a colon; tests compare it
    // to exact sequences, e.g. "Claim:" when the user string is empty.
    QStringList calls;

public Q_SLOTS:
    QStringList ListEnrolledFingers(const QString& user) {
        calls.append(QStringLiteral("ListEnrolledFingers:") + user);
        if (fingers.isEmpty())
            sendErrorReply(QStringLiteral("net.reactivated.Fprint.Error.NoEnrolledPrints"),
                           QStringLiteral("no prints"));
        return fingers;
    }
    void Claim(const QString& user) {
        calls.append(QStringLiteral("Claim:") + user);
        if (claimFails)
            sendErrorReply(QStringLiteral("net.reactivated.Fprint.Error.AlreadyInUse"),
                           QStringLiteral("in use"));
    }
    void VerifyStart(const QString& finger) {
        calls.append(QStringLiteral("VerifyStart:") + finger);
        if (onVerifyStart)
            QTimer::singleShot(0, this, onVerifyStart);
        // Statuses go out 10 ms apart, starting at 10 ms. With a retry then a match they fire at
        // 10 and 20 ms, each after the VerifyStart reply.
        int delay = 10;
        for (const auto& status : statuses) {
            QTimer::singleShot(
                delay, this, [this, status] { Q_EMIT VerifyStatus(status.first, status.second); });
            delay += 10;
        }
    }
    void VerifyStop() { calls.append(QStringLiteral("VerifyStop")); }
    void Release() { calls.append(QStringLiteral("Release")); }

Q_SIGNALS:
    void VerifyStatus(const QString& result, bool done);
};

class FprintdAuthenticatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // --print-address=1 writes the bus address to standard output, where it is read as the
        // first line below.
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"),
                      QStringLiteral("--print-address=1")});
        if (!daemon.waitForStarted(5000) || !daemon.waitForReadyRead(5000))
            GTEST_SKIP() << "dbus-daemon is not available";
        address = QString::fromUtf8(daemon.readLine()).trimmed();

        // The fake service lives on its own named connection; exporting the device's signals lets
        // VerifyStatus reach the client.
        QDBusConnection service = QDBusConnection::connectToBus(address, serviceName());
        ASSERT_TRUE(service.isConnected());
        ASSERT_TRUE(service.registerObject(QStringLiteral("/net/reactivated/Fprint/Manager"),
                                           &manager, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service.registerObject(kDevicePath, &device,
                                           QDBusConnection::ExportAllSlots |
                                               QDBusConnection::ExportAllSignals));
        ASSERT_TRUE(service.registerService(QStringLiteral("net.reactivated.Fprint")));
        // Collects diagnostic lines so a test can check what the authenticator reported.
        setDiagnosticSink([this](const QString& line) { diagnostics.append(line); });
    }

    void TearDown() override {
        // Cleared before the fixture goes away, because the sink's lambda captures this.
        setDiagnosticSink(nullptr);
        QDBusConnection::disconnectFromBus(serviceName());
        QDBusConnection::disconnectFromBus(clientName());
        if (daemon.state() != QProcess::NotRunning) {
            daemon.kill();
            daemon.waitForFinished(5000);
        }
    }

    static QString serviceName() { return QStringLiteral("fake-fprintd"); }
    static QString clientName() { return QStringLiteral("fprintd-client"); }
    // A second connection name gives the authenticator a bus peer distinct from the fake service.
    QDBusConnection client() { return QDBusConnection::connectToBus(address, clientName()); }

    QProcess daemon;
    QString address;
    FakeManager manager;
    FakeDevice device;
    QStringList diagnostics;
};

TEST_F(FprintdAuthenticatorTest, AvailableOnlyWithAReaderAndAnEnrolledFinger) {
    FprintdAuthenticator authenticator(client());
    EXPECT_TRUE(QCoro::waitFor(authenticator.canCheckBiometrics()));
    EXPECT_TRUE(QCoro::waitFor(authenticator.isDeviceSupported()));

    device.fingers.clear();
    EXPECT_FALSE(QCoro::waitFor(authenticator.canCheckBiometrics()));
    // The fingers are restored so that only the missing device decides the last answer.
    device.fingers = {QStringLiteral("left-thumb")};
    manager.hasDevice = false;
    EXPECT_FALSE(QCoro::waitFor(authenticator.isDeviceSupported()));
}

TEST_F(FprintdAuthenticatorTest, UnavailableWithoutTheService) {
    // Connecting by the service's name returns the fixture's existing connection, so this drops
    // the well-known name while the objects stay registered.
    QDBusConnection::connectToBus(address, serviceName())
        .unregisterService(QStringLiteral("net.reactivated.Fprint"));
    FprintdAuthenticator authenticator(client());
    EXPECT_FALSE(QCoro::waitFor(authenticator.canCheckBiometrics()));
    EXPECT_FALSE(QCoro::waitFor(authenticator.authenticate(QStringLiteral("x"))));
}

TEST_F(FprintdAuthenticatorTest, MatchAfterARetryVerifiesAndReleasesTheReader) {
    // The retry status is not final (false), so verification keeps going until the final match.
    device.statuses = {{QStringLiteral("verify-retry-scan"), false},
                       {QStringLiteral("verify-match"), true}};
    FprintdAuthenticator authenticator(client());
    EXPECT_TRUE(QCoro::waitFor(authenticator.authenticate(QStringLiteral("reason"))));
    // The lookup and the claim both get an empty user string, the finger is "any", and stop then
    // release follow the match.
    EXPECT_EQ(device.calls,
              (QStringList{QStringLiteral("ListEnrolledFingers:"), QStringLiteral("Claim:"),
                           QStringLiteral("VerifyStart:any"), QStringLiteral("VerifyStop"),
                           QStringLiteral("Release")}));
}

TEST_F(FprintdAuthenticatorTest, NoMatchAnswersFalse) {
    device.statuses = {{QStringLiteral("verify-no-match"), true}};
    FprintdAuthenticator authenticator(client());
    EXPECT_FALSE(QCoro::waitFor(authenticator.authenticate(QStringLiteral("reason"))));
    EXPECT_TRUE(device.calls.endsWith(QStringLiteral("Release")));
}

TEST_F(FprintdAuthenticatorTest, CancelAndTimeOutEndTheCheckAndReleaseTheReader) {
    // A 300 ms timeout, used by the second check below when no status ever arrives.
    FprintdAuthenticator authenticator(client(), std::chrono::milliseconds(300));
    // Cancels from inside the running verification, after VerifyStart has answered.
    device.onVerifyStart = [&authenticator] { authenticator.cancel(); };
    EXPECT_FALSE(QCoro::waitFor(authenticator.authenticate(QStringLiteral("reason"))));
    // mid(2) skips ListEnrolledFingers and Claim, whose order the match test already pins down.
    EXPECT_EQ(device.calls.mid(2),
              (QStringList{QStringLiteral("VerifyStart:any"), QStringLiteral("VerifyStop"),
                           QStringLiteral("Release")}));

    device.calls.clear();
    device.onVerifyStart = nullptr; // nobody touches the reader
    // No statuses are scripted, so only the 300 ms timeout can end this check.
    EXPECT_FALSE(QCoro::waitFor(authenticator.authenticate(QStringLiteral("reason"))));
    EXPECT_TRUE(device.calls.endsWith(QStringLiteral("Release")));
}

TEST_F(FprintdAuthenticatorTest, ClaimErrorAnswersFalseWithoutVerifying) {
    device.claimFails = true;
    // A match is scripted, yet the failed claim must stop the check before VerifyStart.
    device.statuses = {{QStringLiteral("verify-match"), true}};
    FprintdAuthenticator authenticator(client());
    EXPECT_FALSE(QCoro::waitFor(authenticator.authenticate(QStringLiteral("reason"))));
    EXPECT_FALSE(device.calls.contains(QStringLiteral("VerifyStart:any")));
    // Exactly one diagnostic line, carrying the D-Bus error name from the claim.
    ASSERT_EQ(diagnostics.size(), 1);
    EXPECT_TRUE(diagnostics.first().contains(QStringLiteral("AlreadyInUse")));
}

} // namespace

#include "fprintd_authenticator_test.moc"

#endif
