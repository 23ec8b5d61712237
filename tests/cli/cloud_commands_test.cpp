// kavrelctl's cloud commands run as a separate process against the test server.

#include "core/config/setting_keys.h"
#include "support/kavrelctl_run.h"
#include "support/pocketbase_test_server.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The terminal test needs a POSIX pseudo-terminal; Windows has none (its console is another
// kind of thing), so that test is left out there.
#if __has_include(<pty.h>)
#define KAVREL_TEST_PTY 1
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <string>
#include <vector>

namespace {

#if defined(KAVREL_TEST_PTY)
// What a person sees on a terminal while kavrelctl runs with `input` typed after `prompt`.
struct TerminalRun {
    // Stays -1 when fork fails or the child does not exit normally.
    int exitCode = -1;
    // Everything read from the terminal: the program's output and any echo of the typed input.
    std::string screen;
};

TerminalRun runOnTerminal(const QString& program, const QStringList& args,
                          const QProcessEnvironment& env, const std::string& prompt,
                          const std::string& input) {
    // Everything the child needs is built before fork: the test process has other threads.
    std::vector<std::string> argStore{program.toStdString()};
    for (const QString& arg : args)
        argStore.push_back(arg.toStdString());
    std::vector<std::string> envStore;
    for (const QString& entry : env.toStringList())
        envStore.push_back(entry.toStdString());
    // argv and envp point into argStore and envStore, which must stay alive and unchanged until
    // execve.
    std::vector<char*> argv;
    for (std::string& arg : argStore)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : envStore)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    int terminal = -1;
    // forkpty gives the child a new pseudo-terminal as its controlling terminal and gives the
    // parent the master side in terminal.
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        // Only execve and _exit run in the child; status 127 reports a failed exec without running
        // the test process's exit handlers.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    TerminalRun run;
    if (child < 0)
        return run;
    // The whole run is limited to 30 seconds; each poll waits at most 100 ms, so the prompt and
    // the deadline are checked often.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool typed = false;
    const auto waitedFor = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline) {
        // Types once the prompt shows, or after two seconds when none comes.
        if (!typed && (run.screen.find(prompt) != std::string::npos ||
                       std::chrono::steady_clock::now() - waitedFor > std::chrono::seconds(2))) {
            // A failed write ends the loop, and the exit code is then taken from waitpid.
            if (write(terminal, input.data(), input.size()) < 0)
                break;
            typed = true;
        }
        pollfd ready{terminal, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = read(terminal, buffer, sizeof buffer);
        if (got <= 0)
            break; // EIO: the child closed the terminal
        run.screen.append(buffer, size_t(got));
    }
    int status = 0;
    // Blocks until the child has ended; the master is closed only after that.
    waitpid(child, &status, 0);
    close(terminal);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
#endif

class CloudCommandsTest : public ::testing::Test {
protected:
    // The password has a space in it, so logging in needs the whole input line.
    CloudCommandsTest() { server.addUser("ayse@example.com", "parola 123", "Ayşe"); }

    // Each run gets the temporary data folder and the test server's address; input is fed to the
    // child's standard input.
    CliRun run(const QStringList& args, const QByteArray& input = {}) {
        // No secret service: the tests never reach the user's real keyring.
        return runKavrelctl(args,
                            {{QStringLiteral("KAVREL_DATA_DIR"), dataDir.path()},
                             {QStringLiteral("KAVREL_CLOUD_URL"), server.url()},
                             {QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                              QStringLiteral("unix:path=/nonexistent/kavrel-test-bus")}},
                            input);
    }

    // Raw text of the settings file, or an empty string while it does not exist.
    QString settingsText() const {
        QFile file(dataDir.filePath(QStringLiteral("kavrel-settings.ini")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    PocketBaseTestServer server;
    QTemporaryDir dataDir;
};

TEST_F(CloudCommandsTest, LoginReadsThePasswordFromStandardInputAndNeverStoresIt) {
    const CliRun refused =
        run({QStringLiteral("login"), QStringLiteral("ayse@example.com")}, "yanlış\n");
    // A wrong password exits 1.
    EXPECT_EQ(refused.exitCode, 1);
    // Diagnostic lines (no credential store here) may come first.
    EXPECT_TRUE(refused.err.trimmed().endsWith(
        QStringLiteral("Giriş başarısız: E-posta veya şifre hatalı.")))
        << refused.err.toStdString();

    const CliRun ok =
        run({QStringLiteral("login"), QStringLiteral("ayse@example.com")}, "parola 123\n");
    EXPECT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    EXPECT_TRUE(ok.out.contains(QStringLiteral("Ayşe"))) << ok.out.toStdString();
    // After a login the user id is in the settings file, but the token key and the password are
    // not.
    EXPECT_TRUE(settingsText().contains(SettingKeys::cloudUserId.key()));
    EXPECT_FALSE(settingsText().contains(SettingKeys::cloudToken.key()));
    EXPECT_FALSE(settingsText().contains(QStringLiteral("parola 123")));
    EXPECT_FALSE(ok.out.contains(QStringLiteral("parola")));
    EXPECT_FALSE(ok.err.contains(QStringLiteral("parola 123")));

    const CliRun out = run({QStringLiteral("logout")});
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_FALSE(settingsText().contains(QStringLiteral("tessar_pb")));

    // With nothing on standard input there is no password to read, which counts as a usage error
    // with exit code 2.
    const CliRun noPassword = run({QStringLiteral("login"), QStringLiteral("ayse@example.com")});
    EXPECT_EQ(noPassword.exitCode, 2);
}

#if defined(KAVREL_TEST_PTY)
TEST_F(CloudCommandsTest, LoginOnATerminalDoesNotShowThePassword) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KAVREL_DATA_DIR"), dataDir.path());
    env.insert(QStringLiteral("KAVREL_CLOUD_URL"), server.url());
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=/nonexistent/kavrel-test-bus"));
    // The password is typed once the prompt appears; it must not be echoed, so "parola" never
    // appears on the screen.
    const TerminalRun run = runOnTerminal(
        kavrelctlPath(), {QStringLiteral("login"), QStringLiteral("ayse@example.com")}, env,
        "Şifre: ", "parola 123\n");
    EXPECT_EQ(run.exitCode, 0) << run.screen;
    EXPECT_NE(run.screen.find("Şifre: "), std::string::npos) << run.screen;
    EXPECT_NE(run.screen.find("Giriş yapıldı"), std::string::npos) << run.screen;
    EXPECT_EQ(run.screen.find("parola"), std::string::npos) << run.screen;
}
#endif

TEST_F(CloudCommandsTest, WithoutACredentialStoreTheNextCommandIsLoggedOut) {
#if defined(_WIN32)
    // Elsewhere the unreachable D-Bus address leaves no credential store, which this test depends
    // on.
    GTEST_SKIP() << "Windows always has its Credential Manager";
#endif
    const CliRun login =
        run({QStringLiteral("login"), QStringLiteral("ayse@example.com")}, "parola 123\n");
    EXPECT_EQ(login.exitCode, 0) << login.err.toStdString();
    EXPECT_TRUE(login.err.contains(QStringLiteral("bir sonraki açılışta yeniden giriş")))
        << login.err.toStdString();
    // The token was not kept, so the next process starts logged out, and sync reports an expired
    // session with exit code 1.
    const CliRun sync = run({QStringLiteral("sync")});
    EXPECT_EQ(sync.exitCode, 1);
    EXPECT_TRUE(sync.out.startsWith(QStringLiteral("idle: Oturum süresi dolmuş.")))
        << sync.out.toStdString();
}

} // namespace
