/*
 * Drives the end-user agreement dialog through its static checkAndShow entry point, using an
 * in-memory settings store and a shown parent window. Acceptance needs the check box ticked,
 * whether it comes from the button or the Return key. Escape, reject and close cannot dismiss the
 * dialog while it is unaccepted. Only accepting writes true under the eulaAccepted key, after
 * which checkAndShow returns null. A stored false still opens the dialog.
 */
#include "core/config/setting_keys.h"
#include "core/utils/settings_store.h"
#include "ui/widgets/eula_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(EulaDialog, buttonWorksOnlyWhileTheBoxIsChecked) {
    MemorySettingsStore settings;
    QWidget window;
    window.show();
    // Each test starts from a fresh store with nothing accepted, so checkAndShow hands back an
    // open dialog here.
    EulaDialog* dialog = EulaDialog::checkAndShow(&window, settings);
    ASSERT_NE(dialog, nullptr);
    // checkAndShow returns while the dialog is open.
    EXPECT_TRUE(dialog->isVisible());
    // The dialog keeps a fixed width of 500 pixels and opens with its button disabled.
    EXPECT_EQ(dialog->width(), 500);
    EXPECT_FALSE(dialog->acceptButton()->isEnabled());
    EXPECT_EQ(dialog->acceptButton()->text(), QStringLiteral("KABUL EDİYORUM VE BAŞLA"));

    dialog->checkBox()->click();
    EXPECT_TRUE(dialog->acceptButton()->isEnabled());
    // Unticking disables the button again, and toggling the box alone writes nothing to the store.
    dialog->checkBox()->click();
    EXPECT_FALSE(dialog->acceptButton()->isEnabled());
    EXPECT_FALSE(settings.contains(SettingKeys::eulaAccepted.key()));

    dialog->checkBox()->click();
    dialog->acceptButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(settings.getBool(SettingKeys::eulaAccepted.key()), true);

    // Accepted once: later starts open nothing.
    EXPECT_EQ(EulaDialog::checkAndShow(&window, settings), nullptr);
}

TEST(EulaDialog, enterAcceptsOnlyOnceTheBoxIsTicked) {
    MemorySettingsStore settings;
    QWidget window;
    window.show();
    EulaDialog* dialog = EulaDialog::checkAndShow(&window, settings);
    ASSERT_NE(dialog, nullptr);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return with the box unticked is ignored: the dialog stays open and nothing is stored.
    QApplication::sendEvent(dialog, &enter);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(settings.contains(SettingKeys::eulaAccepted.key()));

    dialog->checkBox()->click();
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(dialog, &again);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(settings.getBool(SettingKeys::eulaAccepted.key()), true);
}

TEST(EulaDialog, escapeCloseAndRejectLeaveItOpen) {
    MemorySettingsStore settings;
    QWidget window;
    window.show();
    EulaDialog* dialog = EulaDialog::checkAndShow(&window, settings);
    ASSERT_NE(dialog, nullptr);
    // There is no close button in the title bar, so the window frame offers no way out either.
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dialog, &escape);
    dialog->reject();
    // close() returns false because the close is refused while unaccepted; processEvents then runs
    // anything the three attempts queued before visibility is checked.
    EXPECT_FALSE(dialog->close());
    QApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(settings.contains(SettingKeys::eulaAccepted.key()));
    EXPECT_TRUE(dialog->isModal() || dialog->windowModality() != Qt::NonModal);
}

TEST(EulaDialog, notAcceptedWhenTheStoredValueIsFalse) {
    MemorySettingsStore settings;
    settings.setBool(SettingKeys::eulaAccepted.key(), false);
    QWidget window;
    window.show();
    EulaDialog* dialog = EulaDialog::checkAndShow(&window, settings);
    // A stored false still opens the dialog, as a missing key would.
    ASSERT_NE(dialog, nullptr);
    dialog->checkBox()->click();
    dialog->acceptButton()->click();
}

} // namespace
