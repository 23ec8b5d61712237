/*
 * Runs the cloud login dialog against an in-process PocketBase server through the program's auth
 * and sync services. The fixture initialises the sync service before each test and opens the
 * dialog over a plain shown widget; tests then fill its fields, press its buttons or await its
 * logIn coroutine directly. Faults injected on the server delay or fail chosen requests, so the
 * busy state, a refused login and a failed first sync can be observed, and each outcome is read
 * from the snack's text and colour.
 */
#include "core/utils/diagnostic_log.h"
#include "services/sync_service.h"
#include "services/tessar_cloud_auth_service.h"
#include "support/cloud_doubles.h"
#include "support/pocketbase_test_server.h"
#include "support/record_builders.h"
#include "support/test_cloud.h"
#include "support/waits.h"
#include "ui/style/colors.h"
#include "ui/style/snack.h"
#include "ui/transfer/cloud_login_dialog.h"

#include "ui_fixture.h"

#include <QCoroTask>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// The dialog over the program's services (TestServices) pointed at the in-process PocketBase
// server, with an in-memory credential store.
class CloudLoginDialogTest : protected TestCloud, public UiFixture {
protected:
    // Bases are constructed in the order they are listed, so TestCloud is complete before
    // UiFixture is built from config and platform().
    CloudLoginDialogTest()
        : UiFixture(config, platform()) {
        // QCoro::waitFor runs the event loop until initialisation has finished, so each test
        // starts from an initialised sync service.
        QCoro::waitFor(sync->initialize());
        screen->resize(800, 600);
        screen->show();
    }

    // The dialog is held in a QPointer so tests can tell when it has been destroyed; processEvents
    // lets it finish showing before fields are read.
    CloudLoginDialog* openDialog() {
        dialog = CloudLoginDialog::showCloudLoginDialog(screen.get(), *auth, *sync, repository);
        QApplication::processEvents();
        return dialog;
    }
    void fill(const QString& email, const QString& password) {
        dialog->emailField()->setText(email);
        dialog->passwordField()->setText(password);
    }
    // A destroyed dialog and a hidden one both count as closed.
    bool dialogClosed() const { return dialog.isNull() || !dialog->isVisible(); }
    QLabel* snack() { return Snack::current(screen.get()); }

    // These initialisers run after both bases, so services is already built when the service
    // addresses are taken.
    TessarCloudAuthService* auth = &services->cloudAuth();
    SyncService* sync = &services->sync();
    // Owned through a unique_ptr so a test can destroy the parent, and the dialog with it, in the
    // middle of a login.
    std::unique_ptr<QWidget> screen = std::make_unique<QWidget>();
    QPointer<CloudLoginDialog> dialog;

private:
    // Starts from Platform::unavailable and swaps in an in-memory credential store and a fake
    // connectivity monitor.
    static PlatformServices platform() {
        PlatformServices made = Platform::unavailable();
        made.credentials = std::make_unique<MemoryCredentialStore>();
        made.connectivity = std::make_unique<FakeConnectivityMonitor>();
        return made;
    }
};

TEST_F(CloudLoginDialogTest, OpensWithTheAccountAddressOrEmptyAndAHiddenEmptyPassword) {
    openDialog();
    EXPECT_EQ(dialog->emailField()->text(), QString()); // never the maker's address
    EXPECT_TRUE(dialog->passwordField()->text().isEmpty());
    EXPECT_EQ(dialog->passwordField()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(dialog->isBusy());
    dialog->reject();

    // login yields nullopt on success; once logged in, a newly opened dialog fills the email field
    // with the account's address.
    ASSERT_EQ(QCoro::waitFor(auth->login(kEmail, kPassword)), std::nullopt);
    openDialog();
    EXPECT_EQ(dialog->emailField()->text(), kEmail);
}

TEST_F(CloudLoginDialogTest, MissingEmailOrPasswordAsksForBothWithoutARequest) {
    openDialog();
    // Each pair lacks an email or a password; a spaces-only email counts as missing.
    const std::pair<QString, QString> inputs[] = {
        {QStringLiteral("   "), kPassword},
        {kEmail, QString()},
        {QString(), QString()},
    };
    for (const auto& [email, password] : inputs) {
        fill(email, password);
        dialog->loginButton()->click();
        ASSERT_NE(snack(), nullptr);
        EXPECT_EQ(snack()->text(), QStringLiteral("Lütfen e-posta ve şifrenizi girin."));
        EXPECT_FALSE(dialogClosed());
        EXPECT_FALSE(dialog->isBusy());
    }
    // No request reached the server, so the missing fields are caught before any network call.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(CloudLoginDialogTest, SuccessfulLoginClosesReloadsAndReportsTheFirstSync) {
    struct Case {
        const char* name;
        bool syncFails;
        QString message;
    };
    const Case cases[] = {
        {"sync ok", false,
         QStringLiteral("Tebrikler! Android verileriniz Windows ile başarıyla eşitlendi.")},
        {"sync fails", true, QStringLiteral("Giriş başarılı, veriler eşitleniyor...")},
    };
    // The program's sync also runs by itself (after a local change while logged in), so a
    // failing case (the last) fails every listing, not just the next one, and each case starts
    // logged out, as the dialog is only offered then.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.syncFails)
            server.addFault({"GET", "/records", 500, {}, "application/json", 0ms, -1});
        // Only the reload after the login brings this item into the repository.
        const QString itemId = QStringLiteral("yeni-") + QString::fromLatin1(c.name);
        db.insertPaymentItem(makeItem(itemId, 2, QDate(2025, 4, 1)));
        openDialog();
        // Surrounding spaces are not part of the address.
        fill(QStringLiteral("  ") + kEmail + QStringLiteral(" "), kPassword);

        // Awaiting logIn instead of clicking lets the test wait for the whole login, the reload
        // and the first sync.
        QCoro::waitFor(dialog->logIn());
        QApplication::processEvents();
        EXPECT_TRUE(dialogClosed());
        EXPECT_TRUE(auth->isLoggedIn());
        EXPECT_EQ(auth->email(), kEmail);
        EXPECT_TRUE(repository.findItem(itemId));
        ASSERT_NE(snack(), nullptr);
        EXPECT_EQ(snack()->text(), c.message);
        // Both cases use the success colour; a failed first sync only changes the wording.
        EXPECT_EQ(snack()->property("snackColor").value<QColor>(), AppColors::success);
        // Logging out restores the logged-out state the next case needs.
        QCoro::waitFor(auth->logout());
    }
}

TEST_F(CloudLoginDialogTest, BusyWhileLoggingInAndUsableAgainAfterARefusal) {
    QStringList diagnostics;
    setDiagnosticSink([&](const QString& line) { diagnostics.append(line); });
    const QString wrong = QStringLiteral("yanlis-parola-42");
    // The fault holds the password login for 400 ms, long enough to check the busy state before
    // the answer arrives.
    server.addFault({"POST", "auth-with-password", 0, {}, "application/json", 400ms, 1});
    openDialog();
    fill(kEmail, wrong);

    dialog->loginButton()->click();
    EXPECT_TRUE(dialog->isBusy());
    EXPECT_FALSE(dialog->loginButton()->isEnabled());
    EXPECT_FALSE(dialog->cancelButton()->isEnabled());
    EXPECT_TRUE(dialog->isSpinnerShown());
    // Escape is ignored while the login runs.
    QTest::keyClick(dialog, Qt::Key_Escape); // the running login keeps the dialog
    EXPECT_FALSE(dialogClosed());

    // waits::until polls until the refusal has been handled and the dialog is usable again.
    ASSERT_TRUE(waits::until([&] { return dialog && !dialog->isBusy(); }));
    EXPECT_TRUE(dialog->loginButton()->isEnabled());
    EXPECT_TRUE(dialog->cancelButton()->isEnabled());
    EXPECT_FALSE(dialog->isSpinnerShown());
    EXPECT_FALSE(dialogClosed());
    EXPECT_EQ(dialog->emailField()->text(), kEmail);
    EXPECT_EQ(dialog->passwordField()->text(), wrong);
    ASSERT_NE(snack(), nullptr);
    EXPECT_EQ(snack()->text(), QStringLiteral("Giriş başarısız: E-posta veya şifre hatalı."));
    EXPECT_EQ(snack()->property("snackColor").value<QColor>(), AppColors::error);
    EXPECT_FALSE(auth->isLoggedIn());
    // The sink caught every diagnostic line written during the attempt; none may carry the typed
    // password.
    for (const QString& line : diagnostics)
        EXPECT_FALSE(line.contains(wrong)) << line.toStdString();
    setDiagnosticSink(nullptr);

    // Cancel works again once the login is over and closes the dialog.
    dialog->cancelButton()->click();
    QApplication::processEvents();
    EXPECT_TRUE(dialogClosed());
}

TEST_F(CloudLoginDialogTest, ScreenClosedDuringTheLoginTakesTheOutcomeQuietly) {
    server.addFault({"POST", "auth-with-password", 0, {}, "application/json", 300ms, 1});
    openDialog();
    fill(kEmail, QStringLiteral("yanlis"));
    dialog->loginButton()->click();
    // The spy counts finished replies on the auth service's network manager, which tells the test
    // when the delayed answer has come back.
    QSignalSpy answered(&auth->network(), &QNetworkAccessManager::finished);
    screen.reset(); // the dialog goes with it
    EXPECT_TRUE(dialog.isNull());
    // The login's coroutine resumes on the answer; it must find its screen gone and stop there.
    ASSERT_TRUE(waits::until([&] { return answered.count() == 1; }));
    QApplication::processEvents();
    EXPECT_FALSE(auth->isLoggedIn());
    // The late answer changes neither the login state nor leaves a sync running.
    EXPECT_NE(sync->status(), SyncStatus::syncing);
}

} // namespace
