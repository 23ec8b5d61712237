/*
 * Tests how a request to show a plan reaches the running window. WindowRequest is read from the
 * command-line arguments and turned into one line of text and back. KavrelApp::openPlan holds a
 * request until the app is unlocked and the plans are loaded. A second, real kavrel process on the
 * same data folder must pass its --open-plan request to the first over SingleInstance and exit by
 * itself. Each test starts with one plan, with id p, in the store.
 */
#include "app/app_lock.h"
#include "app/kavrel_app.h"
#include "app/window_request.h"
#include "core/config/setting_keys.h"
#include "core/theme/theme_provider.h"
#include "core/utils/settings_store.h"
#include "data/database/sqlite_helper.h"
#include "data/repositories/payment_repository.h"
#include "platform/single_instance.h"
#include "platform/system_appearance.h"
#include "support/record_builders.h"
#include "support/test_services.h"
#include "support/waits.h"
#include "ui/main_window/home_dashboard_screen.h"
#include "ui/payment/detail/payment_detail_screen.h"
#include "ui/style/snack.h"
#include "ui/widgets/screen_stack.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(WindowRequest, ArgumentsAndLines) {
    // Builds an argument list with the program name first, as a real argv has it.
    const auto args = [](std::initializer_list<const char*> list) {
        QStringList made{QStringLiteral("kavrel")};
        for (const char* arg : list)
            made.append(QString::fromUtf8(arg));
        return made;
    };
    EXPECT_EQ(WindowRequest::fromArguments(args({})), WindowRequest{});
    EXPECT_EQ(WindowRequest::fromArguments(args({"--open-plan", "p-1"})),
              WindowRequest{QStringLiteral("p-1")});
    // --open-plan without an id falls back to a plain activation.
    EXPECT_EQ(WindowRequest::fromArguments(args({"--open-plan"})), WindowRequest{});
    EXPECT_EQ(WindowRequest{}.encode(), QByteArrayLiteral("activate"));
    EXPECT_EQ(WindowRequest{QStringLiteral("p-1")}.encode(), QByteArrayLiteral("open-plan p-1"));

    // Each line with the request it must decode to; nullopt marks lines that must be refused: an
    // empty id, ids with a space or tab, unknown verbs and an empty line.
    const std::pair<const char*, std::optional<WindowRequest>> lines[] = {
        {"activate", WindowRequest{}},
        {"open-plan 3f1c2a9e-5b7d-4c1e-9a2f-6d8e0b4c7a15",
         WindowRequest{QStringLiteral("3f1c2a9e-5b7d-4c1e-9a2f-6d8e0b4c7a15")}},
        {"open-plan ", std::nullopt},
        {"open-plan a b", std::nullopt},
        {"open-plan a\tb", std::nullopt},
        {"delete everything", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [line, expected] : lines)
        EXPECT_EQ(WindowRequest::decode(QByteArray(line)), expected) << line;
    // An id of 201 characters is refused.
    EXPECT_FALSE(WindowRequest::decode("open-plan " + QByteArray(201, 'x')));
}

// Lock double whose security answer is the locked flag; it keeps the unlock callback so a test can
// authenticate.
class NoLock : public AppLock {
public:
    QCoro::Task<bool> isSecurityRequired() override { co_return locked; }
    void recordBackgroundTimestamp() override {}
    bool shouldLockOnResume() override { return false; }
    QWidget* createLockScreen(std::function<void()> onAuthenticated) override {
        unlock = std::move(onAuthenticated);
        return new QWidget;
    }
    bool locked = false;
    std::function<void()> unlock;
};

class WindowActivationTest : public ::testing::Test {
protected:
    WindowActivationTest() {
        settings.setBool(SettingKeys::eulaAccepted.key(), true);
        services->store().insertPaymentItem(makeItem(QStringLiteral("p"), 2, QDate(2025, 3, 1)));
    }

    // The detail screen on top of the stack, or null while there is no main screen or another
    // screen is on top.
    PaymentDetailScreen* openDetail(KavrelApp& root) {
        return root.mainScreen() ? qobject_cast<PaymentDetailScreen*>(root.screens()->top())
                                 : nullptr;
    }

    TestServices services;
    SettingsStore& settings = services->settings();
    ThemeProvider theme{settings};
    NoLock lock;
    AppContext context{settings,
                       services->store(),
                       theme,
                       services->repository(),
                       *services->platform().appearance,
                       &lock,
                       {}};
};

TEST_F(WindowActivationTest, PlanOpensOnceLoadedAndUnlocked) {
    // Started locked: openPlan must hold the request instead of opening anything.
    KavrelApp root(context, true);
    root.openPlan(QStringLiteral("p"));
    EXPECT_EQ(openDetail(root), nullptr); // locked

    ASSERT_TRUE(lock.unlock);
    lock.unlock();
    EXPECT_EQ(openDetail(root), nullptr); // the plans are not loaded yet

    // Loading the plans releases the held request, and the detail screen opens with no further
    // call.
    services->repository().initialize();
    PaymentDetailScreen* detail = openDetail(root);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->shownItem().id, QStringLiteral("p"));

    // A plan deleted meanwhile: a message instead of a screen.
    root.screens()->popToRoot();
    root.openPlan(QStringLiteral("gone"));
    EXPECT_EQ(root.screens()->depth(), 1);
    QLabel* message = Snack::current(root.mainScreen());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), QStringLiteral("Ödeme planı bulunamadı."));
}

TEST_F(WindowActivationTest, SecondStartHandsItsRequestToTheRunningWindow) {
    const QString kavrel =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../src/kavrel");
    // The test is skipped, not failed, when the program is not found next to the tests.
    if (!QFile::exists(kavrel))
        GTEST_SKIP() << "kavrel is not built";
    services->repository().initialize();
    KavrelApp root(context, false);

    // The first window's side, as the program wires it.
    SingleInstance first(services.databasePath());
    // A socket left behind by a run that crashed is taken over.
    QFile stale(first.serverName());
    // An empty file under the server's name stands for the leftover socket, and start must still
    // end up listening.
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    ASSERT_EQ(first.start(WindowRequest{}.encode()), SingleInstance::Start::listening);
    // Lines that do not decode are dropped; a valid one opens its plan.
    QObject::connect(&first, &SingleInstance::requestReceived, &root,
                     [&root](const QByteArray& line) {
                         if (const auto request = WindowRequest::decode(line))
                             root.openPlan(request->planId);
                     });

    // The second start: the real program, on the same data folder.
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KAVREL_DATA_DIR"), services.dir());
    second.setProcessEnvironment(environment);
    second.start(kavrel, {QStringLiteral("--open-plan"), QStringLiteral("p")});
    // Waits up to 30 seconds for both the second process to end and the plan to show here,
    // printing its standard error if that never happens.
    ASSERT_TRUE(waits::until(
        [&] { return second.state() == QProcess::NotRunning && openDetail(root); }, 30'000))
        << second.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // It opened no window of its own on the same data: it handed over and ended by itself.
    EXPECT_EQ(openDetail(root)->shownItem().id, QStringLiteral("p"));
}

} // namespace
