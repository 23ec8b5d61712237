/*
 * Drives the home dashboard inside a ScreenStack and checks which screen is on top after each
 * step: the add form, the detail screen, the edit form opened from it, and the way back. The first
 * test calls the screens' methods and signals directly. The second shows the window and sends real
 * key presses, so it depends on the stack being the active window. Each test first stores one plan
 * with id "p" through the fixture, and the screens read it from the shared repository.
 */
#include "core/theme/theme_provider.h"
#include "core/utils/settings_store.h"
#include "support/record_builders.h"
#include "ui/dashboard/dashboard_header.h"
#include "ui/main_window/home_dashboard_screen.h"
#include "ui/payment/detail/payment_detail_screen.h"
#include "ui/payment/form/add_edit_payment_screen.h"
#include "ui/payment/history/history_archive_screen.h"
#include "ui/style/theme_applier.h"
#include "ui/ui_fixture.h"
#include "ui/widgets/screen_stack.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

namespace {

class PaymentNavigationTest : public UiFixture {};

TEST_F(PaymentNavigationTest, MainScreenOpensFormDetailAndHistory) {
    store(makeItem(QStringLiteral("p"), 2, QDate(2025, 4, 5)));
    MemorySettingsStore settings;
    ThemeProvider theme(settings);
    ScreenStack stack;
    auto* home = new HomeDashboardScreen(theme, repository, settings);
    stack.setRoot(home);

    EXPECT_NE(
        qobject_cast<HistoryArchiveScreen*>(home->tabContent(HomeDashboardScreen::historyTab)),
        nullptr);

    // Emitting the signal directly opens the form without a click. The form pushed this way must
    // not be in edit mode.
    Q_EMIT home->addPaymentRequested();
    auto* form = qobject_cast<AddEditPaymentScreen*>(stack.top());
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->model().isEditing());
    stack.pop();

    // An unknown id yields no screen and pushes nothing. Only after that is the stored plan
    // opened.
    EXPECT_EQ(home->openPaymentDetail(QStringLiteral("missing")), nullptr);
    PaymentDetailScreen* detail = home->openPaymentDetail(QStringLiteral("p"));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(stack.top(), detail);
    detail->editItem();
    form = qobject_cast<AddEditPaymentScreen*>(stack.top());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->model().isEditing());
    // Renaming through the title field and saving writes to the repository. loaded() reads the
    // plan back, which proves the new title was stored and not only shown.
    form->findChild<QLineEdit*>(QStringLiteral("titleField"))->setText(QStringLiteral("Yeni ad"));
    ASSERT_TRUE(form->savePaymentItem());
    EXPECT_EQ(stack.top(), detail); // the form closed itself
    EXPECT_EQ(loaded(QStringLiteral("p")).title, u"Yeni ad");
}

TEST_F(PaymentNavigationTest, DesktopKeysSearchAddAndGoBack) {
    store(makeItem(QStringLiteral("p"), 2, QDate(2025, 4, 5)));
    MemorySettingsStore settings;
    ThemeProvider theme(settings);
    ThemeApplier applier(theme);
    // When the test ends, the guard clears the application's style sheet and palette, whatever the
    // theme set. Later tests then start from Qt's plain look.
    const auto plainLook = qScopeGuard([] {
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    });
    ScreenStack stack;
    auto* home = new HomeDashboardScreen(theme, repository, settings);
    stack.setRoot(home);
    stack.resize(1000, 800);
    stack.show();
    stack.activateWindow();
    // Key clicks go to the active window's focus widget, so the shortcuts below would miss if the
    // window were not active yet.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&stack));

    // Escape on the root screen stays there.
    QTest::keyClick(stack.focusWidget() ? stack.focusWidget() : &stack, Qt::Key_Escape);
    EXPECT_EQ(stack.depth(), 1);

    QTest::keyClick(&stack, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(home->header()->isSearchOpen());
    EXPECT_TRUE(home->header()->searchField()->hasFocus());

    QTest::keyClick(&stack, Qt::Key_N, Qt::ControlModifier);
    auto* form = qobject_cast<AddEditPaymentScreen*>(stack.top());
    ASSERT_NE(form, nullptr);
    QWidget* title = form->findChild<QLineEdit*>(QStringLiteral("titleField"));
    title->setFocus();
    // Escape pressed inside a line edit still reaches the form's back handling. The form is popped
    // and home is on top again.
    QTest::keyClick(title, Qt::Key_Escape);
    EXPECT_EQ(stack.top(), home);

    PaymentDetailScreen* detail = home->openPaymentDetail(QStringLiteral("p"));
    ASSERT_NE(detail, nullptr);
    detail->setFocus();
    // Alt+Left goes back from the detail screen, as Escape does from the form.
    QTest::keyClick(detail, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(stack.top(), home);
}

} // namespace
