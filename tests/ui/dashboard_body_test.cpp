/*
 * Checks the dashboard body's transfer button, refresh action and load-error panel, using a
 * FakeSync whose runs end only when the test emits its finish signal. While nobody is logged in
 * the button opens a bottom sheet of transfer options; while logged in it starts a sync and
 * reports the result in a snack. Tests also destroy the body while a run is still pending to check
 * that its late outcome is dropped, and break the database underneath to reach the load-error
 * path.
 */
#include "support/waits.h"
#include "ui/dashboard/dashboard_sync.h"
#include "ui/style/snack.h"
#include "ui/widgets/bottom_sheet.h"

#include "dashboard_fixture.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <QCoroSignal>

#include <sqlite3.h>

namespace {

// A sync whose runs end when the test says so.
class FakeSync : public DashboardSync {
    Q_OBJECT

public:
    // Plain fields a test sets to steer what the body reads through the overrides; runs counts
    // every started sync.
    bool loggedIn = false;
    bool syncing = false;
    QString error;
    int runs = 0;

    bool isLoggedIn() const override { return loggedIn; }
    bool isSyncing() const override { return syncing; }
    QString errorMessage() const override { return error; }
    // Marks itself syncing and emits changed, then suspends until finish is emitted; it clears
    // syncing, emits changed again and returns finish's argument.
    QCoro::Task<bool> syncData() override {
        ++runs;
        syncing = true;
        Q_EMIT changed();
        const bool ok = co_await qCoro(this, &FakeSync::finish);
        syncing = false;
        Q_EMIT changed();
        co_return ok;
    }

Q_SIGNALS:
    void finish(bool ok);
};

// snackText gives an empty string when no snack shows, so a missing message compares as text.
class DashboardBodyTest : public DashboardFixture {
protected:
    BottomSheet* transferSheet() {
        return body->findChild<BottomSheet*>(QStringLiteral("transferSheet"));
    }
    QString snackText() {
        QLabel* bar = Snack::current(body.get());
        return bar ? bar->text() : QString();
    }
};

TEST_F(DashboardBodyTest, TransferButtonOpensTheSheetWhileNobodyIsLoggedIn) {
    open();
    // No sync has been set yet, and the button still opens the sheet.
    body->onTransferButton();
    BottomSheet* sheet = transferSheet();
    ASSERT_NE(sheet, nullptr);
    // Without the backup and cloud services their entries are disabled, not dead.
    EXPECT_FALSE(sheet->findChild<QPushButton*>(QStringLiteral("backupOption"))->isEnabled());
    EXPECT_FALSE(sheet->findChild<QPushButton*>(QStringLiteral("restoreOption"))->isEnabled());
    EXPECT_FALSE(sheet->findChild<QPushButton*>(QStringLiteral("cloudLoginOption"))->isEnabled());
    QSignalSpy settingsSpy(body.get(), &DashboardBody::settingsRequested);
    // Tracked through a QPointer so waits::gone can see the sheet destroyed once an option is
    // chosen.
    QPointer<BottomSheet> open(sheet);
    sheet->findChild<QPushButton*>(QStringLiteral("settingsOption"))->click();
    EXPECT_EQ(settingsSpy.size(), 1);
    EXPECT_TRUE(waits::gone(open));

    // A logged-out sync changes nothing; given actions enable their entries.
    FakeSync sync;
    // loggedIn is left false, so the button keeps opening the sheet instead of syncing.
    body->setSync(&sync);
    int backups = 0;
    // Only the first of the four actions is given, and the backup entry becomes enabled.
    body->setTransferActions({[&] { ++backups; }, {}, {}, {}});
    body->onTransferButton();
    settle();
    EXPECT_EQ(sync.runs, 0);
    // Each press builds a new sheet, so the newest is the last child with that name.
    auto sheets = body->findChildren<BottomSheet*>(QStringLiteral("transferSheet"));
    BottomSheet* second = sheets.last();
    auto* backup = second->findChild<QPushButton*>(QStringLiteral("backupOption"));
    ASSERT_TRUE(backup->isEnabled());
    backup->click();
    EXPECT_EQ(backups, 1);
}

TEST_F(DashboardBodyTest, LoggedInTransferButtonSyncsAndReportsTheOutcome) {
    open();
    FakeSync sync;
    sync.loggedIn = true;
    body->setSync(&sync);
    // syncingChanged carries the new state; its last emission is read once after the start and
    // again after the run ends.
    QSignalSpy syncing(body.get(), &DashboardBody::syncingChanged);

    body->onTransferButton();
    EXPECT_EQ(snackText(), QStringLiteral("Senkronizasyon başlatıldı..."));
    EXPECT_EQ(sync.runs, 1);
    EXPECT_EQ(transferSheet(), nullptr);
    ASSERT_FALSE(syncing.isEmpty());
    EXPECT_TRUE(syncing.last().at(0).toBool());
    // Emitting finish resumes the suspended syncData; settle lets the body handle the result.
    Q_EMIT sync.finish(true);
    settle();
    EXPECT_EQ(snackText(), QStringLiteral("Tüm veriler bulut ile başarıyla eşitlendi!"));
    EXPECT_FALSE(syncing.last().at(0).toBool());

    struct Case {
        QString error;
        QString shown;
    };
    // A non-empty errorMessage is shown as it is and an empty one is replaced by a fixed text;
    // both use the errorDark colour.
    for (const Case& c :
         {Case{QStringLiteral("Sunucuya ulaşılamadı"), QStringLiteral("Sunucuya ulaşılamadı")},
          Case{QString(), QStringLiteral("Senkronizasyon başarısız")}}) {
        sync.error = c.error;
        body->onTransferButton();
        Q_EMIT sync.finish(false);
        settle();
        EXPECT_EQ(snackText(), c.shown);
        EXPECT_EQ(Snack::current(body.get())->property("snackColor").value<QColor>(),
                  Snack::color(SnackKind::errorDark));
    }
}

TEST_F(DashboardBodyTest, SyncEndingAfterTheScreenClosedDoesNothing) {
    open();
    FakeSync sync;
    sync.loggedIn = true;
    body->setSync(&sync);
    body->onTransferButton();
    // The body is destroyed while the run is still suspended, before finish is emitted.
    body.reset();
    Q_EMIT sync.finish(true);
    settle();
    // The run ended and its outcome reached nobody: no second run, no message anywhere.
    EXPECT_EQ(sync.runs, 1);
    EXPECT_FALSE(sync.syncing);
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_EQ(Snack::current(window), nullptr);
}

TEST_F(DashboardBodyTest, RefreshActionReloadsThenSyncs) {
    open();
    FakeSync sync;
    body->setSync(&sync);
    EXPECT_TRUE(body->refreshAction()->shortcut().matches(QKeySequence(Qt::Key_F5)));
    store({plan(QStringLiteral("late"), QStringLiteral("Vergi"), QStringLiteral("cat_daire"), 1,
                kToday.addDays(2))});
    // Even with loggedIn left false the refresh starts one sync run after reloading, and its
    // failure shows no snack.
    body->refreshAction()->trigger();
    settle();
    EXPECT_EQ(list().countLabel()->text(), QStringLiteral("1 kalem"));
    EXPECT_EQ(sync.runs, 1);
    Q_EMIT sync.finish(false);
    settle();
    EXPECT_EQ(Snack::current(body.get()), nullptr) << "the refresh result is not shown";
}

TEST_F(DashboardBodyTest, LoadErrorShowsTheMessageAndRetries) {
    open();
    // A table the load needs goes missing under the repository.
    {
        // A second SQLite connection renames the table on disk, so the repository's next load
        // fails.
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(db.path().toUtf8().constData(), &handle), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(handle, "ALTER TABLE categories RENAME TO categories_away", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(handle);
    }
    // After the throw, settle lets the body show its load-error panel with a non-empty message.
    EXPECT_ANY_THROW(repository.initialize());
    settle();
    EXPECT_TRUE(body->isShowingLoadError());
    EXPECT_FALSE(body->findChild<QLabel*>(QStringLiteral("loadErrorText"))->text().isEmpty());

    {
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(db.path().toUtf8().constData(), &handle), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(handle, "ALTER TABLE categories_away RENAME TO categories", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(handle);
    }
    // With the table restored, the retry button reloads, and both the error panel and the progress
    // indicator go away.
    body->findChild<QPushButton*>(QStringLiteral("retryLoadButton"))->click();
    settle();
    EXPECT_FALSE(body->isShowingLoadError());
    EXPECT_FALSE(body->isShowingProgress());
}

} // namespace

#include "dashboard_body_test.moc"
