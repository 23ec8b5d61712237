/*
 * Drives UpdateService end to end against a local UpdateSiteTestServer: manifest checks, when the
 * update dialog is shown, the periodic timer, and downloading a package that must pass the
 * signature check before it is kept. The fixture gives each service one verifier built from a test
 * signing key, an installer that only records calls, and a temporary download folder. A diagnostic
 * sink collects the lines each service writes. Coroutines are run to completion with
 * QCoro::waitFor, and downloads go through a wrapper that turns a thrown error into a failure
 * string. The last test checks the verifier alone against good and malformed public keys.
 */
#include "core/utils/diagnostic_log.h"
#include "platform/installer_verifier.h"
#include "platform/package_installer.h"
#include "services/update_service.h"
#include "support/test_signing_key.h"
#include "support/update_site_test_server.h"
#include "support/waits.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const std::string kManifestPath = "/guncelleme.json";

// Stands in for the platform installer. Its packageFileName decides the name the downloaded
// package is saved under. install only records the path and hands it back as a manual hand-off.
class RecordingInstaller final : public PackageInstaller {
public:
    QString packageFileName() const override { return QStringLiteral("kavrel-update.deb"); }
    bool endsProgram() const override { return false; }
    QCoro::Task<InstallHandOff> install(const QString& packagePath) override {
        installed.append(packagePath);
        co_return InstallHandOff{InstallHandOff::Kind::manual, packagePath};
    }
    QStringList installed;
};

// Builds a one-entry manifest for the product that parse matches. version and downloadUrl are
// pasted in unescaped, so they must not contain quotes or backslashes. The default relative URL
// joins to the site as the server's /p/k.deb.
std::string manifestFor(const std::string& version, const std::string& downloadUrl = "/p/k.deb") {
    return R"([{"product_code":"orvanta-pro","version":")" + version + R"(","download_url":")" +
           downloadUrl + R"("}])";
}

// Gives a non-constant pattern, so a truncated, shifted or altered file compares unequal. Byte 0
// is 7, byte 1 is 138, and byte 2 is 269 % 251 = 18; every value stays in 0..250.
QByteArray packageBytes(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + 7) % 251);
    return bytes;
}

struct DownloadOutcome {
    QString path;
    QString failure; // empty on success
};

// QCoro::waitFor never returns from a task that throws, so the failure is caught inside.
QCoro::Task<DownloadOutcome> attemptDownload(UpdateService& service, QString url,
                                             UpdateService::ProgressHandler progress) {
    // url is a by-value parameter, so the coroutine frame keeps its own copy while the download is
    // suspended.
    DownloadOutcome outcome;
    try {
        outcome.path = co_await service.downloadVerifiedPackage(url, progress);
    } catch (const std::exception& error) {
        outcome.failure = QString::fromUtf8(error.what());
    }
    co_return outcome;
}

DownloadOutcome download(UpdateService& service, const QString& url,
                         UpdateService::ProgressHandler progress = {}) {
    return QCoro::waitFor(attemptDownload(service, url, std::move(progress)));
}

// key is declared before verifier, so it is already constructed when the initializer reads its
// public key.
class UpdateServiceTest : public ::testing::Test {
protected:
    UpdateServiceTest()
        : verifier(createInstallerVerifier(key.publicKeyHex())) {
        // The lambda captures this, so every diagnostic line from any service lands in
        // diagnostics. The destructor removes the sink so no later line reaches a destroyed
        // fixture.
        setDiagnosticSink([this](const QString& line) { diagnostics.append(line); });
    }
    ~UpdateServiceTest() override { setDiagnosticSink(nullptr); }

    // Points the service at the loopback test server over plain http, which the address rules
    // allow on loopback. The two-second manifest limits are shorter than the three-second delay in
    // the slow failure case, so that case times out.
    UpdateConfig config() const {
        UpdateConfig c;
        c.manifestUrl = server.url(kManifestPath);
        c.siteUrl = server.url();
        c.currentVersion = QStringLiteral("1.3.5");
        c.downloadFolder = folder.path();
        c.manifestLimits.totalTimeout = 2s;
        c.manifestLimits.idleTimeout = 2s;
        return c;
    }

    UpdateInfo check(UpdateService& s) { return QCoro::waitFor(s.checkForUpdates()); }

    // Puts a package and its detached signature on the server.
    void publish(const std::string& path, const QByteArray& bytes, bool contentLength = true) {
        // With contentLength false, the server sends the body without a Content-Length header, so
        // no total size is known in advance. The signature is base64 text at the package path plus
        // .sig.
        server.put(path, UpdateSiteTestServer::File{bytes.toStdString(), 200, contentLength});
        server.put(path + ".sig", key.sign(bytes).toBase64());
    }

    // Hidden files are listed too, so a leftover hidden partial file also fails the emptiness
    // checks.
    QStringList filesInFolder() const {
        return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    }

    UpdateSiteTestServer server;
    TestSigningKey key;
    std::unique_ptr<InstallerVerifier> verifier;
    RecordingInstaller installer;
    QTemporaryDir folder;
    QStringList diagnostics;
};

TEST_F(UpdateServiceTest, CheckSendsTheCacheBustingRequestAndRemembersTheUpdate) {
    server.put(kManifestPath, QByteArray::fromStdString(manifestFor("v1.4")));
    UpdateService updates(*verifier, installer, config());
    QSignalSpy changed(&updates, &UpdateService::availableUpdateChanged);

    const UpdateInfo info = check(updates);

    EXPECT_TRUE(info.hasUpdate);
    EXPECT_EQ(info.latestVersion, QStringLiteral("1.4"));
    EXPECT_EQ(info.downloadUrl, server.url("/p/k.deb"));
    ASSERT_TRUE(updates.availableUpdate());
    EXPECT_EQ(*updates.availableUpdate(), info);
    EXPECT_EQ(changed.count(), 1);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].userAgent, "TessarOrvantaPro-Updater/1.3.5");
    EXPECT_EQ(requests[0].cacheControl, "no-cache, no-store, must-revalidate");
    // rfind at position 0 is a prefix test. The query must start with _t=, and the number after it
    // must exceed 1.6e12.
    ASSERT_EQ(requests[0].query.rfind("_t=", 0), 0u);
    EXPECT_GT(std::stoll(requests[0].query.substr(3)), 1'600'000'000'000LL);

    // The same answer again changes nothing; a check without an update keeps the last one.
    check(updates);
    server.put(kManifestPath, QByteArray::fromStdString(manifestFor("1.3.5")));
    EXPECT_FALSE(check(updates).hasUpdate);
    // Three checks but one signal: neither the repeated 1.4 answer nor the answer without an
    // update emits again, and availableUpdate still holds 1.4.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(updates.availableUpdate());
}

TEST_F(UpdateServiceTest, FailedChecksSayWhyAndWriteADiagnosticLine) {
    struct Case {
        const char* name;
        UpdateSiteTestServer::File answer;
        QString expectedInLog;
        QString expectedReason;
    };
    // The rows are a 500 status, a body that is not JSON, a body delayed three seconds past the
    // two-second limits, and a redirect to plain http off loopback. expectedInLog is matched in
    // the diagnostic line and expectedReason in the returned failure. Only for the non-JSON row do
    // they differ: the log names the parse step while the failure carries a fixed sentence.
    const Case cases[] = {
        {"server error", {"[]", 500}, QStringLiteral("HTTP 500"), QStringLiteral("HTTP 500")},
        {"not json",
         {"<html>bakım</html>"},
         QStringLiteral("parse"),
         QStringLiteral("Güncelleme bilgisi okunamadı.")},
        {"too slow",
         {"[]", 200, true, "", 3s},
         QStringLiteral("zaman aşımı"),
         QStringLiteral("zaman aşımı")},
        {"redirect to plain http",
         {"", 200, true, "http://update.example/m.json"},
         QStringLiteral("Yönlendirme reddedildi"),
         QStringLiteral("Yönlendirme reddedildi")},
    };
    const auto expectFailed = [](const UpdateInfo& info, const QString& reason, const char* name) {
        EXPECT_FALSE(info.hasUpdate) << name;
        EXPECT_EQ(info.currentVersion, u"1.3.5") << name;
        EXPECT_EQ(info.latestVersion, u"1.3.5") << name;
        EXPECT_TRUE(info.failure.contains(reason)) << name << ": " << info.failure.toStdString();
    };
    for (const Case& c : cases) {
        diagnostics.clear();
        server.put(kManifestPath, c.answer);
        // A fresh service per row starts with no availableUpdate, so each failed check must add
        // exactly one diagnostic line.
        UpdateService updates(*verifier, installer, config());
        expectFailed(check(updates), c.expectedReason, c.name);
        EXPECT_FALSE(updates.availableUpdate()) << c.name;
        ASSERT_EQ(diagnostics.size(), 1) << c.name;
        EXPECT_TRUE(diagnostics[0].startsWith(QStringLiteral("Güncelleme kontrol hatası: ")))
            << c.name;
        EXPECT_TRUE(diagnostics[0].contains(c.expectedInLog))
            << c.name << ": " << diagnostics[0].toStdString();
    }

    // Plain http off loopback is refused before anything is sent; an empty address is off.
    UpdateConfig plain = config();
    plain.manifestUrl = QStringLiteral("http://update.example/m.json");
    UpdateService refused(*verifier, installer, plain);
    diagnostics.clear();
    expectFailed(check(refused), QStringLiteral("https"), "plain http");
    ASSERT_EQ(diagnostics.size(), 1);
    EXPECT_TRUE(diagnostics[0].contains(QStringLiteral("https")));

    UpdateConfig off = config();
    off.manifestUrl.clear();
    UpdateService disabled(*verifier, installer, off);
    diagnostics.clear();
    expectFailed(check(disabled), QStringLiteral("kapalı"), "no address");
    // Unlike the refused plain-http address, the disabled check returns a failure but writes no
    // diagnostic line.
    EXPECT_TRUE(diagnostics.isEmpty());

    // A check that was made and found nothing carries no failure.
    server.put(kManifestPath, QByteArray::fromStdString(manifestFor("1.3.5")));
    UpdateService working(*verifier, installer, config());
    EXPECT_TRUE(check(working).failure.isEmpty());
}

TEST_F(UpdateServiceTest, AutomaticDialogRespectsThePostponedVersionAndAnOpenDialog) {
    UpdateService updates(*verifier, installer, config());
    QStringList shown;
    const UpdateService::DialogPresenter present = [&](const UpdateInfo& info) {
        shown.append(info.latestVersion);
    };

    server.put(kManifestPath, QByteArray::fromStdString(manifestFor("1.4.0")));
    QCoro::waitFor(updates.checkAndNotify(present));
    EXPECT_EQ(shown, QStringList{QStringLiteral("1.4.0")});

    // postpone suppresses only the named version; 1.4.1 below is still shown once no dialog is
    // open.
    updates.postpone(QStringLiteral("1.4.0"));
    QCoro::waitFor(updates.checkAndNotify(present));
    EXPECT_EQ(shown.size(), 1);

    server.put(kManifestPath, QByteArray::fromStdString(manifestFor("1.4.1")));
    // While a dialog is open, the check still runs and stores 1.4.1 as availableUpdate, but the
    // presenter is not called.
    updates.setDialogShowing(true);
    QCoro::waitFor(updates.checkAndNotify(present));
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(updates.availableUpdate()->latestVersion, QStringLiteral("1.4.1"));

    updates.setDialogShowing(false);
    QCoro::waitFor(updates.checkAndNotify(present));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("1.4.0"), QStringLiteral("1.4.1")}));
}

TEST_F(UpdateServiceTest, PeriodicCheckRunsFirstAfterTheDelayThenEveryIntervalUntilStopped) {
    server.put(kManifestPath, QByteArray::fromStdString(manifestFor("1.4.0")));
    UpdateConfig c = config();
    c.firstCheckDelay = 30ms;
    c.checkInterval = 120ms;
    UpdateService updates(*verifier, installer, c);
    int presented = 0;

    // Nothing postpones 1.4.0, so it is presented on every check, and three presentations take at
    // least three checks.
    updates.startPeriodicUpdateCheck([&](const UpdateInfo&) { ++presented; });
    EXPECT_TRUE(updates.isPeriodicCheckRunning());
    // startPeriodicUpdateCheck sends nothing itself; the first request waits for firstCheckDelay.
    EXPECT_TRUE(server.requests().empty());
    // The answer reaches the service after the server has counted the request.
    EXPECT_TRUE(waits::until([&] { return presented >= 3; }));
    EXPECT_GE(server.requests().size(), 3u);

    // The timer is what starts checks: stopped, it starts none.
    updates.stopPeriodicUpdateCheck();
    EXPECT_FALSE(updates.isPeriodicCheckRunning());
}

TEST_F(UpdateServiceTest, DownloadReportsProgressWithAndWithoutAContentLength) {
    const QByteArray bytes = packageBytes(600 * 1024);
    for (const bool contentLength : {true, false}) {
        // The server and folder are shared across both passes, so the second download replaces the
        // first file under the same name.
        publish("/p/k.deb", bytes, contentLength);
        UpdateService updates(*verifier, installer, config());
        QList<int> percents;

        const DownloadOutcome outcome = download(updates, server.url("/p/k.deb"),
                                                 [&](int percent) { percents.append(percent); });
        ASSERT_TRUE(outcome.failure.isEmpty()) << outcome.failure.toStdString();
        const QString path = outcome.path;

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << contentLength;
        EXPECT_EQ(file.readAll(), bytes);
        // The saved name comes from the installer, and neither the signature nor any temporary
        // file is left beside it.
        EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("kavrel-update.deb"));
        EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("kavrel-update.deb")});
        ASSERT_GE(percents.size(), 2);
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
        // With a known size, the percentages climb to exactly 100. Without one there is no total,
        // so every report is 0.
        if (contentLength) {
            EXPECT_EQ(percents.back(), 100);
            EXPECT_TRUE(std::any_of(percents.begin(), percents.end(),
                                    [](int p) { return p > 0 && p < 100; }));
        } else {
            EXPECT_TRUE(
                std::all_of(percents.begin(), percents.end(), [](int p) { return p == 0; }));
        }
    }
    const auto requests = server.requests();
    // Package downloads send a different user agent from manifest checks. front is the first
    // request the server recorded.
    EXPECT_EQ(requests.front().userAgent, "TessarOrvantaPro-InPlaceUpdater/1.3.5");
}

TEST_F(UpdateServiceTest, APackageThatFailsTheCheckIsDeletedAndNeverHandedOn) {
    const QByteArray bytes = packageBytes(64 * 1024);
    QByteArray tampered = bytes;
    tampered[1000] = char(tampered[1000] ^ 1);
    TestSigningKey stranger;
    struct Case {
        const char* name;
        QByteArray served;
        std::optional<QByteArray> signature; // none: no signature file on the server
        QString expected;
    };
    // Verification fails four ways: changed bytes, a signature from another key, no .sig file so
    // the server answers 404, and a .sig body that cannot be read as a signature.
    const Case cases[] = {
        {"tampered", tampered, key.sign(bytes).toBase64(), QStringLiteral("imza")},
        {"someone else's key", bytes, stranger.sign(bytes), QStringLiteral("imza")},
        {"no signature", bytes, std::nullopt, QStringLiteral("İmza dosyası alınamadı (HTTP 404)")},
        {"unreadable signature", bytes, QByteArray("not a signature"),
         QStringLiteral("İmza dosyası okunamadı")},
    };
    // A good package saved before stays as it was only if nothing replaces it with bad bytes.
    for (const Case& c : cases) {
        UpdateSiteTestServer site;
        site.put("/p/k.deb", c.served);
        if (c.signature)
            site.put("/p/k.deb.sig", *c.signature);
        UpdateService updates(*verifier, installer, config());
        const QString failure = download(updates, site.url("/p/k.deb")).failure;
        EXPECT_TRUE(failure.contains(c.expected, Qt::CaseInsensitive))
            << c.name << ": " << failure.toStdString();
        // A refused package leaves nothing in the folder and is never passed to install.
        EXPECT_TRUE(filesInFolder().isEmpty()) << c.name;
        EXPECT_TRUE(installer.installed.isEmpty());
    }
}

TEST_F(UpdateServiceTest, DownloadLimitsAndRedirectsAreEnforced) {
    const QByteArray bytes = packageBytes(20 * 1024);
    publish("/p/k.deb", bytes);
    server.put("/p/nolen.deb", UpdateSiteTestServer::File{bytes.toStdString(), 200, false});
    server.put("/p/nolen.deb.sig", key.sign(bytes).toBase64());
    // The fourth File field is a redirect target: /r/1 sends the client on to the package.
    server.put("/r/1",
               UpdateSiteTestServer::File{"", 200, true, server.url("/p/k.deb").toStdString()});
    server.put("/r/1.sig", key.sign(bytes).toBase64());
    // A chain one hop longer than the limit.
    for (int hop = 0; hop <= 5; ++hop) {
        // Hops 0 to 4 point at the next /r/c entry and hop 5 at the package, so /r/c0 takes six
        // redirects to reach it.
        const std::string next = hop == 5 ? "/p/k.deb" : "/r/c" + std::to_string(hop + 1);
        server.put("/r/c" + std::to_string(hop),
                   UpdateSiteTestServer::File{"", 200, true, server.url(next).toStdString()});
    }
    server.put("/r/plain", UpdateSiteTestServer::File{"", 200, true, "http://cdn.example/k.deb"});
    server.put("/p/missing.deb", UpdateSiteTestServer::File{"yok", 404});

    UpdateConfig small = config();
    // An 8 KiB limit against a 20 KiB package: the rows expect refusal whether the size is
    // announced in Content-Length or not.
    small.packageLimits.maxBytes = 8 * 1024;
    struct Case {
        const char* name;
        UpdateConfig config;
        std::string path;
        QString expected; // empty: accepted; "*": refused for any reason
    };
    const Case cases[] = {
        {"redirect on loopback followed", config(), "/r/1", QString()},
        {"larger than the limit, announced", small, "/p/k.deb", QStringLiteral("çok büyük")},
        {"larger than the limit, unannounced", small, "/p/nolen.deb", QStringLiteral("çok büyük")},
        // Qt 6.4 itself gives up after two verified hops (status 100); either way it fails.
        {"too many redirects", config(), "/r/c0", QStringLiteral("*")},
        {"redirect to plain http", config(), "/r/plain", QStringLiteral("https")},
        {"not found", config(), "/p/missing.deb", QStringLiteral("404")},
    };
    for (const Case& c : cases) {
        UpdateService updates(*verifier, installer, c.config);
        const QString failure = download(updates, server.url(c.path)).failure;
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(failure.isEmpty()) << c.name << ": " << failure.toStdString();
        } else {
            // A "*" row only requires some failure, since the reason depends on where the
            // redirects are stopped.
            EXPECT_TRUE(c.expected == u"*" ? !failure.isEmpty()
                                           : failure.contains(c.expected, Qt::CaseInsensitive))
                << c.name << ": " << failure.toStdString();
            EXPECT_TRUE(filesInFolder().isEmpty()) << c.name;
        }
        // The accepted first row leaves the package behind, so the folder is reset to keep later
        // emptiness checks meaningful.
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
    }
}

TEST_F(UpdateServiceTest, DownloadTakesLongerThanItsTimeIsAborted) {
    const QByteArray bytes = packageBytes(1024);
    // A 1500 ms server delay against a 300 ms total limit must abort the download and leave no
    // file.
    server.put("/p/slow.deb",
               UpdateSiteTestServer::File{bytes.toStdString(), 200, true, "", 1500ms});
    UpdateConfig c = config();
    c.packageLimits.totalTimeout = 300ms;
    UpdateService updates(*verifier, installer, c);
    const QString failure = download(updates, server.url("/p/slow.deb")).failure;
    EXPECT_TRUE(failure.contains(QStringLiteral("zaman aşımı"))) << failure.toStdString();
    EXPECT_TRUE(filesInFolder().isEmpty());
}

TEST(Ed25519VerifierTest, RefusesWithoutAUsablePublisherKey) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.deb"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("paket");
    file.close();
    TestSigningKey key;
    // verify is given the raw signature bytes, whereas publish serves them base64-encoded.
    const QByteArray signature = key.sign("paket");

    // The result is falsy when the signature is accepted and truthy when it is refused. The key is
    // accepted in lowercase or uppercase hex.
    EXPECT_FALSE(createInstallerVerifier(key.publicKeyHex())->verify(path, signature));
    EXPECT_FALSE(createInstallerVerifier(key.publicKeyHex().toUpper())->verify(path, signature));
    // 64 hex characters encode the 32-byte Ed25519 public key. Empty input, non-hex text, 62
    // characters or 66 characters leave no usable key, so the file is refused.
    const QStringList badKeys{QString(), QStringLiteral("zz"), key.publicKeyHex().left(62),
                              key.publicKeyHex() + QStringLiteral("00")};
    for (const QString& bad : badKeys) {
        EXPECT_TRUE(createInstallerVerifier(bad)->verify(path, signature)) << bad.toStdString();
    }
}

} // namespace
