/*
 * Tests TransferCommands, which turns backup, restore and cloud login into actions over a screen.
 * It runs against test services, preset file dialogs and a temporary folder. Each test presets the
 * next file-dialog answer, triggers an action, and then checks the repository, the database and
 * the snack bar on the host widget. Backup files are written by a separate TestServices holding
 * default categories and generated items, so a restore replaces the fixture's data with a known
 * number of items.
 */
#include "core/utils/settings_store.h"
#include "platform/file_dialogs.h"
#include "services/backup_service.h"
#include "services/sync_service.h"
#include "services/tessar_cloud_auth_service.h"
#include "support/cloud_doubles.h"
#include "support/look_checks.h"
#include "support/record_builders.h"
#include "support/test_services.h"
#include "ui/style/colors.h"
#include "ui/style/snack.h"
#include "ui/transfer/cloud_login_dialog.h"
#include "ui/transfer/transfer_commands.h"
#include "ui/widgets/action_confirm_dialog.h"

#include "ui_fixture.h"

#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

class TransferCommandsTest : public UiFixture {
protected:
    TransferCommandsTest() {
        // The host is shown so that snack bars and dialogs opened over it become visible.
        screen->resize(800, 600);
        screen->show();
    }

    // A backup file written from another data set holding `itemCount` items.
    QString backupFileWith(int itemCount) {
        // A separate data set, so writing the backup leaves the fixture's store untouched.
        TestServices source;
        for (const Category& category : Category::defaultCategories())
            source->store().insertCategory(category);
        // Categories go in first. For example, itemCount 2 gives restored-0 and restored-1 in
        // yedek-2.json.
        for (int i = 0; i < itemCount; ++i)
            source->store().insertPaymentItem(
                makeItem(QStringLiteral("restored-%1").arg(i), 3, QDate(2025, 4, 1)));
        const QString path = files.filePath(QStringLiteral("yedek-%1.json").arg(itemCount));
        source->backup().writeJsonBackup(path);
        return path;
    }
    // The file is closed when QFile leaves scope. The path is returned even if opening failed,
    // with the expectation marking the failure.
    QString writeFile(const QString& name, const QByteArray& content) {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    QLabel* snack() { return Snack::current(screen.get()); }

    QTemporaryDir files;
    PresetFileDialogs& dialogs = services.dialogs();
    // Declared after dialogs, which it takes by reference, so the declaration order must stay.
    TransferCommands commands{services->backup(), dialogs, repository, services->cloudAuth(),
                              services->sync()};
    // Owned by the fixture so that a test can destroy the screen while the actions live on.
    std::unique_ptr<QWidget> screen = std::make_unique<QWidget>();
};

TEST_F(TransferCommandsTest, BackupReportsOnlyAFileActuallyWritten) {
    store(makeItem(QStringLiteral("kira"), 2, QDate(2025, 4, 1)));
    // All three transfer actions are set. openSettings is left empty for a screen that has its own
    // settings.
    const TransferActions actions = commands.actionsFor(screen.get());
    ASSERT_TRUE(actions.backup && actions.restore && actions.cloudLogin);
    EXPECT_FALSE(actions.openSettings); // the screen's own

    // nullopt stands for a cancelled dialog. The next path's folders do not exist, so the write
    // fails. Neither case shows a bar.
    dialogs.setNextFileName(std::nullopt); // cancelled
    actions.backup();
    EXPECT_EQ(snack(), nullptr);
    dialogs.setNextFileName(files.filePath(QStringLiteral("yok/klasor/yedek.json")));
    actions.backup(); // cannot be written: no message either
    EXPECT_EQ(snack(), nullptr);

    const QString path = files.filePath(QStringLiteral("yedek.json"));
    dialogs.setNextFileName(path);
    actions.backup();
    ASSERT_NE(snack(), nullptr);
    // The success message ends with the written path.
    EXPECT_EQ(snack()->text(), QStringLiteral("Yedek başarıyla kaydedildi: ") + path);
    EXPECT_EQ(snack()->property("snackColor").value<QColor>(), AppColors::successDark);
    EXPECT_TRUE(QFile::exists(path));

    // A screen closed meanwhile hears nothing, and nothing breaks.
    screen.reset();
    dialogs.setNextFileName(files.filePath(QStringLiteral("ikinci.json")));
    // actions outlives the screen. The backup is still written, with no host to report to.
    actions.backup();
    EXPECT_TRUE(QFile::exists(files.filePath(QStringLiteral("ikinci.json"))));
}

TEST_F(TransferCommandsTest, RestoreReloadsAndReportsTheCount) {
    store(makeItem(QStringLiteral("eski"), 2, QDate(2025, 4, 1)));
    ASSERT_EQ(repository.items().size(), 1);
    dialogs.setNextFileName(backupFileWith(2));

    // Returns the number of items restored; here 2, from backupFileWith(2).
    EXPECT_EQ(commands.restore(screen.get()), 2);
    // Reloaded: the old item is gone from the repository, the restored ones are there.
    EXPECT_EQ(repository.items().size(), 2);
    EXPECT_FALSE(repository.findItem(QStringLiteral("eski")));
    ASSERT_NE(snack(), nullptr);
    EXPECT_EQ(snack()->text(), QStringLiteral("2 adet ödeme kaydı geri yüklendi!"));
    EXPECT_EQ(snack()->property("snackColor").value<QColor>(), AppColors::successDark);
    ASSERT_FALSE(dialogs.requests().isEmpty());
    // The last dialog request offered only json files.
    EXPECT_EQ(dialogs.requests().last().extensions, QStringList{QStringLiteral("json")});
}

// A backup without items would empty the data set: it asks first, cancel is what Enter
// does, and only the confirm button restores.
TEST_F(TransferCommandsTest, EmptyBackupRestoresOnlyAfterConfirmation) {
    store(makeItem(QStringLiteral("eski"), 2, QDate(2025, 4, 1)));
    const QString empty = backupFileWith(0);

    // While the dialog is open, restore returns a negative value and the data is untouched. The
    // dialog is sought as a direct child named emptyRestoreDialog, with cancel as the default
    // button.
    const auto ask = [&]() -> ActionConfirmDialog* {
        dialogs.setNextFileName(empty);
        EXPECT_LT(commands.restore(screen.get()), 0);
        auto* dialog = screen->findChild<ActionConfirmDialog*>(QStringLiteral("emptyRestoreDialog"),
                                                               Qt::FindDirectChildrenOnly);
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_TRUE(dialog->cancelButton()->isDefault());
            EXPECT_FALSE(dialog->confirmButton()->isDefault());
        }
        EXPECT_EQ(repository.items().size(), 1);
        return dialog;
    };

    QPointer<ActionConfirmDialog> dialog = ask();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(cutTexts(dialog), QStringList());
    saveScreenshot(dialog, QStringLiteral("empty_restore_dialog"));
    // Return presses the default cancel button. QTRY_VERIFY waits until the QPointer turns null
    // after the dialog is deleted.
    QTest::keyClick(dialog, Qt::Key_Return);
    QTRY_VERIFY(!dialog);
    EXPECT_EQ(repository.items().size(), 1);
    // The database is checked too, not just the repository's cached list.
    EXPECT_EQ(db.getAllPaymentItems(true).size(), 1);
    EXPECT_EQ(snack(), nullptr);

    dialog = ask();
    ASSERT_TRUE(dialog);
    // Confirming empties the data set and shows the warning-colored bar.
    dialog->confirmButton()->click();
    QTRY_VERIFY(!dialog);
    EXPECT_TRUE(repository.items().isEmpty());
    ASSERT_NE(snack(), nullptr);
    EXPECT_EQ(snack()->text(), QStringLiteral("Geçerli kayıt bulunamadı."));
    EXPECT_EQ(snack()->property("snackColor").value<QColor>(), AppColors::warning);
}

TEST_F(TransferCommandsTest, RestoreThatRestoresNothingStaysSilentAndKeepsTheData) {
    store(makeItem(QStringLiteral("eski"), 2, QDate(2025, 4, 1)));
    // Counts changed signals; none may fire for any of these answers.
    QSignalSpy reloads(&repository, &PaymentRepository::changed);
    const std::optional<QString> answers[] = {
        std::nullopt,                                       // dialog cancelled
        files.filePath(QStringLiteral("olmayan.json")),     // unreadable
        writeFile(QStringLiteral("bozuk.json"), "{ bozuk"), // refused
        writeFile(QStringLiteral("sayi.json"), "42"),       // refused: not a document
        writeFile(QStringLiteral("liste-yok.json"), "{}"),  // refused: no item list
    };
    for (const std::optional<QString>& answer : answers) {
        SCOPED_TRACE(answer.value_or(QStringLiteral("cancelled")).toStdString());
        dialogs.setNextFileName(answer);
        // Each answer gives a negative result and no bar, and the item stays in the database.
        EXPECT_LT(commands.restore(screen.get()), 0);
        EXPECT_EQ(snack(), nullptr);
    }
    EXPECT_EQ(reloads.size(), 0);
    EXPECT_EQ(db.getAllPaymentItems(true).size(), 1);
}

TEST_F(TransferCommandsTest, CloudLoginEntryOpensTheDialogOverTheScreen) {
    commands.actionsFor(screen.get()).cloudLogin();
    auto* dialog = screen->findChild<CloudLoginDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // Nobody stored an e-mail yet: the field stays empty.
    EXPECT_EQ(dialog->emailField()->text(), QString());
    // Closes the dialog before the screen is destroyed.
    dialog->reject();
}

} // namespace
