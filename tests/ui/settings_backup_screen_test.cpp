/*
 * Builds the settings and backup screen through SettingsFixture and drives its cards as a user
 * would. The tests cover the PIN lock and its dialogs, lock delay and biometrics, notification
 * mode, yearly reports, the cloud account block, backup, restore, full reset, the update entry,
 * the appearance subtitle and the remind-while-closed switch. The screen and the test share the
 * fixture's services (auth, settings, dialogs, notifier, cloudAuth, sync, server, db, repository,
 * backup). So after a click each check reads the service state as well as what the screen shows.
 * File choices and confirmations are answered beforehand through the preset dialogs and
 * ConfirmDialog::setNextAnswer, and coroutine actions run to completion with QCoro::waitFor before
 * any check.
 */
#include "core/config/setting_keys.h"
#include "platform/biometric_authenticator.h"
#include "services/auth_service.h"
#include "services/document_io.h"
#include "services/reminder_timer_service.h"
#include "support/record_builders.h"
#include "support/waits.h"
#include "ui/lock/pin_dialogs.h"
#include "ui/settings/settings_cloud_card.h"
#include "ui/settings/settings_security_card.h"
#include "ui/widgets/bottom_sheet.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/toggle_switch.h"

#include "settings_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

namespace {

// Adds two helpers to the shared fixture: one finds the open dialog of a type, the other finds a
// named button.
class SettingsBackupScreenTest : public SettingsFixture {
protected:
    // Runs pending events first, so a dialog opened by the last click is already shown. Then it
    // returns the first visible dialog of the type, skipping hidden ones left from earlier steps.
    // With none open it records a failure and returns nullptr, which stops the caller's ASSERT_NE.
    template <typename Dialog> Dialog* openDialog(QWidget* screen) {
        QApplication::processEvents();
        for (Dialog* dialog : screen->findChildren<Dialog*>()) {
            if (dialog->isVisible())
                return dialog;
        }
        ADD_FAILURE() << "no open dialog";
        return nullptr;
    }
    // Shorthand for the fixture's child lookup of a QPushButton by object name.
    static QPushButton* button(QWidget* parent, const char* name) {
        return child<QPushButton>(parent, name);
    }
};

TEST_F(SettingsBackupScreenTest, LockSwitchTurnsOnOnlyThroughAFourDigitPin) {
    auto screen = makeScreen();
    SettingsSecurityCard* card = screen->securityCard();
    EXPECT_FALSE(card->lockSwitch()->isChecked());
    EXPECT_FALSE(card->lockOptionsShown());

    // Cancelled: still off.
    card->lockSwitch()->toggle()->click();
    // Clicking the switch does not turn it on by itself. It opens the PIN dialog, and the switch
    // stays off while the dialog is open.
    auto* dialog = openDialog<SetPinDialog>(screen.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(card->lockSwitch()->isChecked());
    // Cancelling leaves the lock off in both the service and the switch.
    button(dialog, "cancelButton")->click();
    EXPECT_FALSE(auth.isSecurityRequired());
    EXPECT_FALSE(card->lockSwitch()->isChecked());

    // Three digits or letters: "Kaydet" does nothing; four digits turn the lock on.
    card->lockSwitch()->toggle()->click();
    dialog = openDialog<SetPinDialog>(screen.get());
    ASSERT_NE(dialog, nullptr);
    // The field takes at most four characters and hides them as they are typed.
    EXPECT_EQ(dialog->pinField()->maxLength(), 4);
    EXPECT_EQ(dialog->pinField()->echoMode(), QLineEdit::Password);
    // "123" is too short and "12a4" holds a letter. Either way the dialog stays open and no PIN is
    // set.
    for (const char* typed : {"123", "12a4"}) {
        dialog->pinField()->setText(QString::fromLatin1(typed));
        button(dialog, "confirmButton")->click();
        EXPECT_TRUE(dialog->isVisible()) << typed;
        EXPECT_FALSE(auth.isSecurityRequired()) << typed;
    }
    // Four digits are accepted. The dialog closes, the service holds the PIN, and the switch and
    // lock options follow.
    dialog->pinField()->setText(QStringLiteral("4826"));
    button(dialog, "confirmButton")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(auth.isSecurityRequired());
    EXPECT_TRUE(auth.verifyPinCode(QStringLiteral("4826")));
    EXPECT_TRUE(card->lockSwitch()->isChecked());
    EXPECT_TRUE(card->lockOptionsShown());
}

TEST_F(SettingsBackupScreenTest, TurningTheLockOffNeedsTheCurrentPin) {
    // A PIN set in the service before the screen is built makes the switch start on.
    auth.setPinCode(QStringLiteral("1357"));
    auto screen = makeScreen();
    SettingsSecurityCard* card = screen->securityCard();
    ASSERT_TRUE(card->lockSwitch()->isChecked());

    // Turning the lock off asks for the current PIN rather than a new one.
    card->lockSwitch()->toggle()->click();
    auto* dialog = openDialog<ConfirmPinDialog>(screen.get());
    ASSERT_NE(dialog, nullptr);
    // Enter in the field confirms, as the button does.
    EXPECT_TRUE(dialog->confirmButton()->isDefault());
    dialog->pinField()->setText(QStringLiteral("0000"));
    // Return in the field confirms through the default button. A wrong PIN keeps both the dialog
    // and the lock, and the error snack appears on the dialog itself.
    QTest::keyClick(dialog->pinField(), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(snackText(dialog), QStringLiteral("Hatalı PIN kodu! Güvenlik kilidi kapatılamaz."));
    EXPECT_TRUE(auth.isSecurityRequired());
    EXPECT_TRUE(card->lockSwitch()->isChecked());

    // The right PIN turns the lock off. The success snack appears on the screen, because the
    // dialog has closed.
    dialog->pinField()->setText(QStringLiteral("1357"));
    dialog->confirmButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(auth.isSecurityRequired());
    EXPECT_FALSE(card->lockSwitch()->isChecked());
    EXPECT_FALSE(card->lockOptionsShown());
    EXPECT_EQ(snackText(screen.get()),
              QStringLiteral("Güvenlik kilidi başarıyla devre dışı bırakıldı."));
}

TEST_F(SettingsBackupScreenTest, WrongPinsLockTheConfirmationOutEvenForTheRightPin) {
    auth.setPinCode(QStringLiteral("1357"));
    auto screen = makeScreen();
    // Resetting the PIN also asks for the current one, through the same confirm dialog.
    button(screen.get(), "resetPinButton")->click();
    auto* dialog = openDialog<ConfirmPinDialog>(screen.get());
    ASSERT_NE(dialog, nullptr);
    // Exactly the allowed number of wrong tries starts a lockout with time still remaining.
    for (int i = 0; i < AuthService::kMaxFailedAttempts; ++i) {
        dialog->pinField()->setText(QStringLiteral("9999"));
        dialog->confirmButton()->click();
    }
    EXPECT_GT(auth.getRemainingLockoutSeconds(), 0);
    // During the lockout even the correct PIN is refused: the dialog stays open and the lock stays
    // on.
    dialog->pinField()->setText(QStringLiteral("1357"));
    dialog->confirmButton()->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(auth.isSecurityRequired());
}

TEST_F(SettingsBackupScreenTest, ChangePinKeepsTheDialogOpenOnAWrongOldPin) {
    auth.setPinCode(QStringLiteral("1357"));
    auto screen = makeScreen();
    button(screen.get(), "changePinButton")->click();
    auto* dialog = openDialog<ChangePinDialog>(screen.get());
    ASSERT_NE(dialog, nullptr);
    // A wrong old PIN keeps the dialog open with an error shown on the dialog.
    dialog->oldPinField()->setText(QStringLiteral("2468"));
    dialog->newPinField()->setText(QStringLiteral("8642"));
    button(dialog, "confirmButton")->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(snackText(dialog), QStringLiteral("Eski PIN yanlış!"));

    // A new PIN of three digits is not taken.
    dialog->oldPinField()->setText(QStringLiteral("1357"));
    dialog->newPinField()->setText(QStringLiteral("864"));
    button(dialog, "confirmButton")->click();
    EXPECT_TRUE(dialog->isVisible());

    // The right old PIN and four new digits close the dialog. The snack goes to the screen, and
    // the new PIN verifies.
    dialog->newPinField()->setText(QStringLiteral("8642"));
    button(dialog, "confirmButton")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(snackText(screen.get()), QStringLiteral("PIN başarıyla değiştirildi."));
    EXPECT_TRUE(auth.verifyPinCode(QStringLiteral("8642")));
}

TEST_F(SettingsBackupScreenTest, LockDelayOffersTheSevenValuesAndStoresTheChosenOne) {
    auth.setPinCode(QStringLiteral("1357"));
    auto screen = makeScreen();
    // The box lists seven delays in minutes, from 0 for locking at once to -1 for never locking.
    // The current item matches the delay stored in the service.
    QComboBox* box = screen->securityCard()->delayBox();
    const QList<QPair<int, QString>> expected{
        {0, QStringLiteral("⚡ Hemen Kilitle")},
        {1, QStringLiteral("⏱️ 1 Dakika Sonra")},
        {3, QStringLiteral("⏱️ 3 Dakika Sonra")},
        {5, QStringLiteral("⏱️ 5 Dakika Sonra")},
        {10, QStringLiteral("⏱️ 10 Dakika Sonra")},
        {15, QStringLiteral("⏱️ 15 Dakika Sonra")},
        {-1, QStringLiteral("🔓 Hiç Kilitleme")},
    };
    ASSERT_EQ(box->count(), expected.size());
    EXPECT_EQ(box->currentData().toInt(), auth.getLockTimeoutMinutes());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(box->itemText(i), expected[i].second);
        EXPECT_EQ(box->itemData(i).toInt(), expected[i].first);
        // setCurrentIndex does not emit activated, because Qt sends that signal only for user
        // choices. The signal is emitted by hand so the card stores the value.
        box->setCurrentIndex(i);
        Q_EMIT box->activated(i);
        EXPECT_EQ(auth.getLockTimeoutMinutes(), expected[i].first) << i;
    }
    // Biometrics: stored and shown after the reload.
    screen->securityCard()->biometricSwitch()->toggle()->click();
    EXPECT_TRUE(auth.isBiometricEnabled());
    EXPECT_TRUE(screen->securityCard()->biometricSwitch()->isChecked());
}

TEST_F(SettingsBackupScreenTest, ABuildWithoutBiometricsSaysSoAndKeepsTheSwitchOff) {
    const QString note = QStringLiteral("Windows Hello bu sürümde kullanılamıyor.");
    // This card is built over a separate AuthService whose authenticator reports biometrics
    // unavailable with the given note. Its switch row is disabled and one of its labels shows the
    // note.
    UnavailableBiometricAuthenticator none(note);
    AuthService withoutBiometrics(settings, none, QStringLiteral("test-salt"));
    SettingsSecurityCard card(withoutBiometrics);
    SwitchRow* row = card.biometricSwitch();
    EXPECT_FALSE(row->isEnabled());
    QStringList texts;
    for (const QLabel* label : row->findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(note)) << texts.join(u'|').toStdString();

    // Where the platform may have it, the switch works and names what it uses.
    auto screen = makeScreen();
    EXPECT_TRUE(screen->securityCard()->biometricSwitch()->isEnabled());
}

TEST_F(SettingsBackupScreenTest, NotificationModeIsStoredAndTheTestNotificationAlwaysSent) {
    auto screen = makeScreen();
    // Sound is the mode shown when nothing has been stored yet.
    EXPECT_EQ(screen->shownAlertMode(), NotificationAlertMode::sound);
    // Choosing vibrate stores "vibrate" under the setting key and confirms with a snack naming the
    // mode.
    screen->modeButton(NotificationAlertMode::vibrate)->click();
    EXPECT_EQ(settings.value(SettingKeys::notificationAlertMode), QStringLiteral("vibrate"));
    EXPECT_EQ(snackText(screen.get()),
              QStringLiteral("Bildirim modu \"Titreşim\" olarak kaydedildi."));

    // A second screen reads the stored mode back: vibrate is checked and sound is not.
    auto reopened = makeScreen();
    EXPECT_EQ(reopened->shownAlertMode(), NotificationAlertMode::vibrate);
    EXPECT_TRUE(reopened->modeButton(NotificationAlertMode::vibrate)->isChecked());
    EXPECT_FALSE(reopened->modeButton(NotificationAlertMode::sound)->isChecked());

    // The test notification goes out in the stored mode. The notifier records exactly one show
    // call with number 9999, and its title, body and the snack all name the vibrate mode.
    QCoro::waitFor(reopened->sendTestNotification());
    const auto shown = notifier.callsOf(RecordingNotifier::Kind::show);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].number, 9999);
    EXPECT_EQ(shown[0].content.title, QStringLiteral("🔔 Test Ödeme Hatırlatması (Titreşim)"));
    EXPECT_EQ(shown[0].content.body,
              QStringLiteral("Kavrel bildirim sistemi \"Titreşim\" modunda aktif ve sorunsuz "
                             "çalışıyor!"));
    EXPECT_EQ(snackText(reopened.get()), QStringLiteral("Test bildirimi (Titreşim) gönderildi!"));
}

TEST_F(SettingsBackupScreenTest, ReportsFollowTheYearSelectorAndWriteTheChosenFile) {
    // Three instalments starting 5 November 2025 fall on 5 November, 5 December and 5 January
    // 2026, so the 2025 and 2026 reports differ.
    PaymentItem item = makeItem(QStringLiteral("kira"), 3, QDate(2025, 11, 5));
    item.title = QStringLiteral("Daire Kirası");
    store(item);
    auto screen = makeScreen();
    // The clock stands in 2025.
    EXPECT_EQ(screen->reportYear(), 2025);
    // The selected year drives the captions of both report buttons.
    EXPECT_EQ(screen->excelButton()->text(), QStringLiteral("2025 EXCEL RAPORU İNDİR (.XLSX)"));
    // Scrolling the page over the selector does not change the year.
    QWheelEvent wheel(QPointF(5, 5), screen->yearBox()->mapToGlobal(QPointF(5, 5)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // The wheel event is sent straight to the box and carries one notch down (angleDelta 0, -120).
    // The year must not move.
    QApplication::sendEvent(screen->yearBox(), &wheel);
    EXPECT_EQ(screen->reportYear(), 2025);
    // findData looks the year up by its item data. Setting the index and emitting activated by
    // hand selects it as a user would, and the captions follow.
    const int index2026 = screen->yearBox()->findData(2026);
    screen->yearBox()->setCurrentIndex(index2026);
    Q_EMIT screen->yearBox()->activated(index2026);
    EXPECT_EQ(screen->csvButton()->text(), QStringLiteral("2026 CSV RAPORU İNDİR"));

    // 2026 holds the third instalment only (5 January).
    dialogs.setNextFileName(file(QStringLiteral("rapor.csv")));
    // The CSV has a header line plus one row for the January instalment: two non-empty lines. The
    // proposed file name starts with the chosen year.
    QCoro::waitFor(screen->writeReport(SettingsBackupScreen::ReportKind::csv));
    EXPECT_EQ(snackText(screen.get()),
              QStringLiteral("CSV Raporu Kaydedildi: ") + file(QStringLiteral("rapor.csv")));
    const QString csv = QString::fromUtf8(document_io::readFile(file(QStringLiteral("rapor.csv"))));
    const QStringList lines = csv.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << csv.toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("Daire Kirası")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("05.01.2026")));
    EXPECT_TRUE(
        dialogs.requests().last().proposedName.startsWith(QStringLiteral("Odeme_Raporu_2026_")));

    dialogs.setNextFileName(file(QStringLiteral("rapor.xlsx")));
    QCoro::waitFor(screen->writeReport(SettingsBackupScreen::ReportKind::excel));
    EXPECT_EQ(snackText(screen.get()),
              QStringLiteral("Excel Raporu Kaydedildi: ") + file(QStringLiteral("rapor.xlsx")));
    const QByteArray xlsx = document_io::readFile(file(QStringLiteral("rapor.xlsx")));
    // An xlsx file is a zip container, so it begins with the PK signature and contains the
    // worksheet part's path.
    EXPECT_TRUE(xlsx.startsWith("PK")); // a zip container
    EXPECT_TRUE(xlsx.contains("xl/worksheets/sheet1.xml"));
    // The button is enabled again once writing is done.
    EXPECT_TRUE(screen->excelButton()->isEnabled());

    // A path that cannot be written: the error text, red.
    dialogs.setNextFileName(file(QStringLiteral("yok/klasör/rapor.csv")));
    // The folders in this path do not exist, so writing fails. The snack starts with the CSV error
    // text and the button is enabled again.
    QCoro::waitFor(screen->writeReport(SettingsBackupScreen::ReportKind::csv));
    EXPECT_TRUE(snackText(screen.get()).startsWith(QStringLiteral("CSV raporu oluşturulamadı: ")));
    EXPECT_TRUE(screen->csvButton()->isEnabled());
}

TEST_F(SettingsBackupScreenTest, CloudBlockFollowsLoginAndLogout) {
    auto screen = makeScreen();
    SettingsCloudCard* cloud = screen->cloudCard();
    // While logged out, the show-panel button is visible and the account card is not.
    EXPECT_TRUE(cloud->showPanelButton()->isVisible());
    EXPECT_FALSE(cloud->accountCard()->isVisible());

    cloud->showPanelButton()->click();
    EXPECT_TRUE(cloud->loginPanel()->isVisible());
    // No account e-mail is known yet: nothing is filled in for the user.
    EXPECT_TRUE(cloud->emailField()->text().isEmpty());
    EXPECT_EQ(cloud->badgeText(), QStringLiteral("Boşta"));

    // The e-mail carries a leading space. With the wrong password the login fails with an error
    // snack and the connect button stays usable. The same spaced e-mail with the right password
    // then logs in.
    cloud->emailField()->setText(QStringLiteral(" ") + kEmail);
    cloud->passwordField()->setText(QStringLiteral("yanlis"));
    QCoro::waitFor(cloud->logIn());
    EXPECT_TRUE(snackText(screen.get()).startsWith(QStringLiteral("Hata: ")));
    EXPECT_FALSE(cloudAuth->isLoggedIn());
    EXPECT_TRUE(cloud->connectButton()->isEnabled());

    // This plan is written straight to the database, not through the repository. After the login's
    // sync it is expected in the repository.
    db.insertPaymentItem(makeItem(QStringLiteral("yerel"), 1, QDate(2025, 4, 1)));
    cloud->passwordField()->setText(kPassword);
    QCoro::waitFor(cloud->logIn());
    EXPECT_TRUE(cloudAuth->isLoggedIn());
    EXPECT_EQ(snackText(screen.get()),
              QStringLiteral("Yönetici girişi yapıldı ve Android/Windows verileri başarıyla "
                             "eşitlendi!"));
    EXPECT_TRUE(repository.findItem(QStringLiteral("yerel")));
    EXPECT_TRUE(cloud->loggedInBox()->isVisible());
    EXPECT_EQ(cloud->badgeText(), QStringLiteral("Güncel"));
    // The last-sync line starts with the date on the fixture's clock and ends with this device's
    // label.
    EXPECT_TRUE(cloud->lastSyncText().startsWith(QStringLiteral("Son Senkronizasyon: 10.03.2025")));
    EXPECT_TRUE(cloud->lastSyncText().endsWith(QStringLiteral("(Windows PC)")));
    EXPECT_EQ(child<QLabel>(screen.get(), "accountName")->text(), QStringLiteral("Ayşe"));

    // Auto sync starts on, and one click on its switch turns it off in the sync service.
    cloud->autoSyncSwitch()->click();
    EXPECT_FALSE(sync->autoSyncEnabled());

    // Logging out hides the logged-in box and returns the badge to idle.
    QCoro::waitFor(cloud->logOut());
    EXPECT_FALSE(cloudAuth->isLoggedIn());
    EXPECT_EQ(snackText(screen.get()), QStringLiteral("Tessar Bulut oturumu kapatıldı."));
    EXPECT_FALSE(cloud->loggedInBox()->isVisible());
    EXPECT_EQ(cloud->badgeText(), QStringLiteral("Boşta"));
}

// One's own server: entered under "Gelişmiş", checked and kept when connecting.
TEST_F(SettingsBackupScreenTest, TheServerAddressIsASettingAppliedWhenConnecting) {
    auto screen = makeScreen();
    SettingsCloudCard* cloud = screen->cloudCard();
    cloud->showPanelButton()->click();
    // The server field stays hidden until the advanced toggle is clicked. It then shows the
    // configured URL.
    EXPECT_FALSE(cloud->serverField()->isVisible());
    cloud->serverToggle()->click();
    ASSERT_TRUE(cloud->serverField()->isVisible());
    EXPECT_EQ(cloud->serverField()->text(), server.url());
    cloud->emailField()->setText(kEmail);
    cloud->passwordField()->setText(kPassword);

    // Clear text to another machine is refused before anything is sent or stored.
    cloud->serverField()->setText(QStringLiteral("http://pb.example.org"));
    QCoro::waitFor(cloud->logIn());
    EXPECT_TRUE(snackText(screen.get()).startsWith(QStringLiteral("Hata: Bulut sunucusu https")))
        << snackText(screen.get()).toStdString();
    EXPECT_FALSE(cloudAuth->isLoggedIn());
    EXPECT_EQ(settings.value(SettingKeys::cloudServerUrl), QString());
    EXPECT_EQ(cloudAuth->config().serverUrl, server.url());

    // A trailing slash added to the fixture's URL is accepted. The address is stored and applied
    // exactly as typed, slash included, and the caption shows it.
    const QString chosen = server.url() + u'/';
    cloud->serverField()->setText(chosen);
    QCoro::waitFor(cloud->logIn());
    EXPECT_TRUE(cloudAuth->isLoggedIn());
    EXPECT_EQ(settings.value(SettingKeys::cloudServerUrl), chosen);
    EXPECT_EQ(cloudAuth->config().serverUrl, chosen);
    EXPECT_TRUE(child<QLabel>(screen.get(), "serverCaption")->text().contains(chosen));
    // Logged in, the address stays as it is.
    EXPECT_TRUE(cloudAuth->setServerUrl(QStringLiteral("https://pb.example.org")).has_value());
}

TEST_F(SettingsBackupScreenTest, ASessionWithoutCredentialStoreSaysSoInTheAccountBlock) {
    auto screen = makeScreen();
    // The notice label exists from the start, and its visibility follows the session.
    auto* notice = child<QLabel>(screen.get(), "credentialNotice");
    ASSERT_NE(notice, nullptr);
    // Without a credential store the login still returns no error, but the notice is shown with
    // the service's own text asking for a new login.
    credentials.available = false;
    ASSERT_EQ(QCoro::waitFor(cloudAuth->login(kEmail, kPassword)), std::nullopt);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), cloudAuth->credentialNotice());
    EXPECT_TRUE(notice->text().contains(QStringLiteral("yeniden giriş")));

    // Logging out hides the notice. With the store available again, the next login shows no
    // notice.
    QCoro::waitFor(cloudAuth->logout());
    EXPECT_FALSE(notice->isVisible());
    credentials.available = true;
    ASSERT_EQ(QCoro::waitFor(cloudAuth->login(kEmail, kPassword)), std::nullopt);
    EXPECT_FALSE(notice->isVisible()) << "a kept session needs no notice";
}

TEST_F(SettingsBackupScreenTest, ManualSyncButtonIsDisabledWhileSyncing) {
    // The login happens before the screen is built, so the cloud card starts in its logged-in
    // state.
    ASSERT_EQ(QCoro::waitFor(cloudAuth->login(kEmail, kPassword)), std::nullopt);
    auto screen = makeScreen();
    SettingsCloudCard* cloud = screen->cloudCard();
    // The fault holds the GET of /records back by 300 ms, long enough to observe the syncing state
    // while syncNow runs.
    server.addFault(
        {"GET", "/records", 0, {}, "application/json", std::chrono::milliseconds(300), 1});
    auto running = cloud->syncNow();
    // waits::until polls until the service reports syncing. At that point the button is disabled
    // with the busy caption and the badge shows the syncing text.
    EXPECT_TRUE(waits::until([&] { return sync->status() == SyncStatus::syncing; }));
    EXPECT_EQ(cloud->syncButton()->text(), QStringLiteral("SENKRONİZE EDİLİYOR..."));
    EXPECT_FALSE(cloud->syncButton()->isEnabled());
    EXPECT_EQ(cloud->badgeText(), QStringLiteral("Eşitleniyor..."));
    // When the sync finishes, the caption and enabled state come back and a success snack is
    // shown.
    QCoro::waitFor(std::move(running));
    EXPECT_EQ(cloud->syncButton()->text(), QStringLiteral("ŞİMDİ SENKRONİZE ET"));
    EXPECT_TRUE(cloud->syncButton()->isEnabled());
    EXPECT_EQ(snackText(screen.get()),
              QStringLiteral("Veriler bulut ile başarıyla senkronize edildi!"));
}

TEST_F(SettingsBackupScreenTest, LoggedOutBothBackupWritesTheFileThenHintsAtTheLogin) {
    auto screen = makeScreen();
    // The file choice is set before the sheet opens, and the both-backup entry writes that local
    // file.
    dialogs.setNextFileName(file(QStringLiteral("yedek.json")));
    BottomSheet* sheet = screen->openBackupSheet();
    ASSERT_NE(sheet, nullptr);
    button(sheet, "bothBackupEntry")->click();
    // processEvents lets the entry's work run before the file and the snack are checked. While
    // logged out, the snack points to the login.
    QApplication::processEvents();
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("yedek.json"))));
    EXPECT_EQ(snackText(screen.get()),
              QStringLiteral("Bulut yedeği için yönetici oturumu açmalısınız. Yerel yedekleme "
                             "seçeneklerini kullanabilirsiniz."));
}

TEST_F(SettingsBackupScreenTest, LocalRestoreAsksFirstThenReplacesTheDataAndReloads) {
    // The backup holds only "eski". "sonradan" goes into the database after the backup, and the
    // repository reloads so it sees that plan.
    store(makeItem(QStringLiteral("eski"), 2, QDate(2025, 4, 1)));
    backup.writeJsonBackup(file(QStringLiteral("yedek.json")));
    db.insertPaymentItem(makeItem(QStringLiteral("sonradan"), 2, QDate(2025, 5, 1)));
    repository.reloadAfterSync();
    auto screen = makeScreen();

    // Cancel keeps everything.
    dialogs.setNextFileName(file(QStringLiteral("yedek.json")));
    // Answering no to the confirmation leaves the data unchanged.
    ConfirmDialog::setNextAnswer(false);
    QCoro::waitFor(screen->localRestore(SettingsBackupScreen::BackupMessage::card));
    EXPECT_TRUE(repository.findItem(QStringLiteral("sonradan")));

    dialogs.setNextFileName(file(QStringLiteral("yedek.json")));
    // Answering yes replaces the data with the backup: "sonradan" is gone and "eski" is back, one
    // record restored.
    ConfirmDialog::setNextAnswer(true);
    QCoro::waitFor(screen->localRestore(SettingsBackupScreen::BackupMessage::card));
    EXPECT_FALSE(repository.findItem(QStringLiteral("sonradan")));
    EXPECT_TRUE(repository.findItem(QStringLiteral("eski")));
    // Logged out: nothing went to the cloud, and the message does not claim it did.
    EXPECT_EQ(snackText(screen.get()),
              QStringLiteral("1 adet ödeme kaydı yerel dosyadan başarıyla geri yüklendi!"));

    // Not a backup: refused, nothing changed.
    QFile broken(file(QStringLiteral("bozuk.json")));
    // The file holds an unclosed JSON object without backup data. The restore reports failure and
    // the current data stays.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{\"baska\": 1");
    broken.close();
    dialogs.setNextFileName(broken.fileName());
    ConfirmDialog::setNextAnswer(true);
    QCoro::waitFor(screen->localRestore(SettingsBackupScreen::BackupMessage::sheet));
    EXPECT_EQ(snackText(screen.get()), QStringLiteral("Yedek yükleme başarısız!"));
    EXPECT_TRUE(repository.findItem(QStringLiteral("eski")));
}

TEST_F(SettingsBackupScreenTest, FullResetAsksWithCancelAsDefaultAndThenWipes) {
    store(makeItem(QStringLiteral("plan"), 2, QDate(2025, 4, 1)));
    // This user category, added before the reset, must be gone afterwards.
    Category own;
    own.id = QStringLiteral("own");
    own.name = QStringLiteral("Kira");
    own.iconKey = QStringLiteral("home");
    own.colorHex = QStringLiteral("1E88E5");
    repository.addCategory(own);
    auto screen = makeScreen();
    // Declining the reset keeps the plan.
    ConfirmDialog::setNextAnswer(false);
    QCoro::waitFor(screen->wipeAllData());
    EXPECT_TRUE(repository.findItem(QStringLiteral("plan")));

    ConfirmDialog::setNextAnswer(true);
    // Accepting empties the items in both the repository and the database.
    QCoro::waitFor(screen->wipeAllData());
    EXPECT_TRUE(repository.items().isEmpty());
    EXPECT_TRUE(db.getAllPaymentItems(true).isEmpty());
    // The categories are the defaults again, on screen as in the store.
    QStringList shown, stored;
    for (const Category& category : repository.categories())
        shown.append(category.id);
    for (const Category& category : db.getCategories())
        stored.append(category.id);
    EXPECT_FALSE(shown.contains(QStringLiteral("own")));
    EXPECT_EQ(shown, stored);
    // No account: only this device was cleared, and that is all the message says.
    EXPECT_EQ(snackText(screen.get()),
              QStringLiteral("Bu cihazdaki tüm veriler kalıcı olarak temizlendi. Bulut hesabı "
                             "bağlı olmadığından bulutta bir şey silinmedi."));
    // Either no busy dialog was made, or it is closed by the time the reset ends.
    EXPECT_TRUE(screen->findChildren<QDialog*>(QStringLiteral("busyDialog")).isEmpty() ||
                !screen->findChild<QDialog*>(QStringLiteral("busyDialog"))->isVisible());
}

TEST_F(SettingsBackupScreenTest, UpdateButtonExistsOnlyWithACheckAndCallsIt) {
    // Without an update callback the screen has no update button at all, not even a hidden child.
    auto without = makeScreen();
    EXPECT_EQ(without->updateButton(), nullptr);
    EXPECT_EQ(without->findChild<QPushButton*>(QStringLiteral("updateCheckButton")), nullptr);

    QWidget* askedFrom = nullptr;
    // The callback receives the screen it was called from, and the click shows the checking snack.
    auto with = makeScreen([&](QWidget* screen) { askedFrom = screen; });
    ASSERT_NE(with->updateButton(), nullptr);
    with->updateButton()->click();
    EXPECT_EQ(askedFrom, with.get());
    EXPECT_EQ(snackText(with.get()), QStringLiteral("Güncellemeler kontrol ediliyor..."));
}

TEST_F(SettingsBackupScreenTest, AppearanceEntrySubtitleFollowsTheTheme) {
    auto screen = makeScreen();
    // The subtitle joins theme mode, colour theme and header style with bullets. Changing the
    // theme updates the entry's label without rebuilding the screen.
    EXPECT_EQ(screen->appearanceSubtitle(),
              QStringLiteral("Açık Tema • Kurumsal Arduvaz / Lacivert • Renkli Sabit Alanlar"));
    theme.setThemeMode(AppThemeMode::system);
    theme.setColorTheme(AppColorTheme::teal);
    theme.setHeaderStyle(AppHeaderStyle::softMatte);
    EXPECT_EQ(
        child<QLabel>(child<QPushButton>(screen.get(), "appearanceEntry"), "entrySubtitle")->text(),
        QStringLiteral("Sistem Teması • Tropikal Turkuaz & Camgöbeği • Sade Sabit Alanlar"));
}

} // namespace

TEST_F(SettingsBackupScreenTest,
       RemindWhileClosedSwitchStoresTheChoiceAndSaysWhenTheSessionRefuses) {
    // A session with neither a systemd user manager nor an autostart folder.
    ReminderTimerService timer(settings, nullptr, nullptr);
    // The timer service gets null for both helpers and is passed to the screen. The switch starts
    // checked.
    auto screen = makeScreen({}, &timer);
    auto* row = screen->findChild<SwitchRow*>(QStringLiteral("remindWhileClosedSwitch"));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->isChecked());

    // The service changes state asynchronously, so each toggle is followed by waiting for
    // isEnabled to change.
    row->toggle()->click();
    EXPECT_TRUE(waits::until([&] { return !timer.isEnabled(); }));

    row->toggle()->click();
    EXPECT_TRUE(waits::until([&] { return timer.isEnabled(); }));
    // After switching back on, the session refuses reminders while the program is closed. A snack
    // containing "program açıkken" reports this.
    EXPECT_TRUE(waits::until(
        [&] { return snackText(screen.get()).contains(QStringLiteral("program açıkken")); }));

    // A screen built without a timer service has no such switch.
    EXPECT_EQ(makeScreen()->findChild<SwitchRow*>(QStringLiteral("remindWhileClosedSwitch")),
              nullptr);
}
