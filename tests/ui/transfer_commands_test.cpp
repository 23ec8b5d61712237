#include "core/utils/settings_store.h"
#include "platform/file_dialogs.h"
#include "services/backup_service.h"
#include "services/sync_service.h"
#include "services/tessar_cloud_auth_service.h"
#include "support/cloud_doubles.h"
#include "support/record_builders.h"
#include "support/test_services.h"
#include "ui/screens/cloud_login_dialog.h"
#include "ui/screens/transfer_commands.h"
#include "ui/style/colors.h"
#include "ui/style/snack.h"

#include "ui_fixture.h"

#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace {

class TransferCommandsTest : public UiFixture {
protected:
    TransferCommandsTest() {
        screen->resize(800, 600);
        screen->show();
    }

    // A backup file written from another data set holding `itemCount` items.
    QString backupFileWith(int itemCount) {
        TestServices source;
        for (const Category& category : Category::defaultCategories())
            source->store().insertCategory(category);
        for (int i = 0; i < itemCount; ++i)
            source->store().insertPaymentItem(
                makeItem(QStringLiteral("restored-%1").arg(i), 3, QDate(2025, 4, 1)));
        const QString path = files.filePath(QStringLiteral("yedek-%1.json").arg(itemCount));
        source->backup().writeJsonBackup(path);
        return path;
    }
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
    TransferCommands commands{services->backup(), dialogs,
                              repository,         services->cloudAuth(),
                              services->sync(),   QStringLiteral("yonetici@example.com")};
    std::unique_ptr<QWidget> screen = std::make_unique<QWidget>();
};

TEST_F(TransferCommandsTest, BackupReportsOnlyAFileActuallyWritten) {
    store(makeItem(QStringLiteral("kira"), 2, QDate(2025, 4, 1)));
    const TransferActions actions = commands.actionsFor(screen.get());
    ASSERT_TRUE(actions.backup && actions.restore && actions.cloudLogin);
    EXPECT_FALSE(actions.openSettings); // the screen's own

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
    EXPECT_EQ(snack()->text(), QStringLiteral("Yedek başarıyla kaydedildi: ") + path);
    EXPECT_EQ(snack()->property("snackColor").value<QColor>(), AppColors::successDark);
    EXPECT_TRUE(QFile::exists(path));

    // A screen closed meanwhile hears nothing, and nothing breaks.
    screen.reset();
    dialogs.setNextFileName(files.filePath(QStringLiteral("ikinci.json")));
    actions.backup();
    EXPECT_TRUE(QFile::exists(files.filePath(QStringLiteral("ikinci.json"))));
}

TEST_F(TransferCommandsTest, RestoreReloadsAndReportsTheCount) {
    struct Case {
        const char* name;
        int items;
        QString message;
        QColor color;
    };
    const Case cases[] = {
        {"no items", 0, QStringLiteral("Geçerli kayıt bulunamadı."), AppColors::warning},
        {"two items", 2, QStringLiteral("2 adet ödeme kaydı geri yüklendi!"),
         AppColors::successDark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store(makeItem(QStringLiteral("eski"), 2, QDate(2025, 4, 1)));
        ASSERT_EQ(repository.items().size(), 1);
        dialogs.setNextFileName(backupFileWith(c.items));

        EXPECT_EQ(commands.restore(screen.get()), c.items);
        // Reloaded: the old item is gone from the repository, the restored ones are there.
        EXPECT_EQ(repository.items().size(), c.items);
        EXPECT_FALSE(repository.findItem(QStringLiteral("eski")));
        ASSERT_NE(snack(), nullptr);
        EXPECT_EQ(snack()->text(), c.message);
        EXPECT_EQ(snack()->property("snackColor").value<QColor>(), c.color);
        snack()->setObjectName(QString()); // the next case starts without a message
    }
    ASSERT_FALSE(dialogs.requests().isEmpty());
    EXPECT_EQ(dialogs.requests().last().extensions, QStringList{QStringLiteral("json")});
}

TEST_F(TransferCommandsTest, RestoreThatRestoresNothingStaysSilentAndKeepsTheData) {
    store(makeItem(QStringLiteral("eski"), 2, QDate(2025, 4, 1)));
    QSignalSpy reloads(&repository, &PaymentRepository::changed);
    const std::optional<QString> answers[] = {
        std::nullopt,                                       // dialog cancelled
        files.filePath(QStringLiteral("olmayan.json")),     // unreadable
        writeFile(QStringLiteral("bozuk.json"), "{ bozuk"), // refused
        writeFile(QStringLiteral("sayi.json"), "42"),       // refused: not a document
    };
    for (const std::optional<QString>& answer : answers) {
        SCOPED_TRACE(answer.value_or(QStringLiteral("cancelled")).toStdString());
        dialogs.setNextFileName(answer);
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
    // Nobody stored an e-mail yet: the default account address.
    EXPECT_EQ(dialog->emailField()->text(), QStringLiteral("yonetici@example.com"));
    dialog->reject();
}

} // namespace
