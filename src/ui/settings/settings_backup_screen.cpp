/*
 * Builds the settings tab as one scrolling column of cards and entry buttons, and routes their
 * clicks to the services and pages handed in through SettingsBackupServices. Backup, restore,
 * report and wipe work is passed to the BackupController member, which the constructor builds from
 * those same services; sub-pages are opened on top of this page through showScreenOnTop. The
 * awaiting actions are QCoro coroutines that hold a QPointer to the page and stop touching it if
 * it was destroyed while they waited. The shown alert mode lives only in which segment button is
 * checked, and the report year in m_reportYear, mirrored by the combo box and both report button
 * texts.
 */
#include "ui/settings/settings_backup_screen.h"

#include "core/config/app_config.h"
#include "core/theme/theme_provider.h"
#include "core/utils/clock.h"
#include "data/repositories/payment_repository.h"
#include "services/notification_service.h"
#include "services/reminder_timer_service.h"
#include "services/tessar_cloud_auth_service.h"
#include "ui/help/help_and_eula_screen.h"
#include "ui/payment/payment_navigation.h"
#include "ui/settings/archived_payments_screen.h"
#include "ui/settings/categories_screen.h"
#include "ui/settings/privacy_statement_dialog.h"
#include "ui/settings/settings_calendar_card.h"
#include "ui/settings/settings_cloud_card.h"
#include "ui/settings/settings_security_card.h"
#include "ui/settings/ui_settings_screen.h"
#include "ui/style/icons.h"
#include "ui/style/snack.h"
#include "ui/style/theme_style.h"
#include "ui/transfer/backup_choice_sheets.h"
#include "ui/widgets/form_widgets.h"
#include "ui/widgets/page_parts.h"
#include "ui/widgets/screen_header.h"
#include "ui/widgets/toggle_switch.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Word-wrapped label; a style role is applied only when one is given, so a null role leaves the
// default look.
QLabel* paragraph(const QString& text, QWidget* parent, const char* role = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (role)
        Style::setRole(label, role);
    return label;
}

// The object name is the handle by which findChild and callers look the button up, so it must be
// unique on the page where that lookup is used.
QPushButton* button(const QString& text, const char* role, const char* name, QWidget* parent) {
    auto* result = new QPushButton(text, parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setCursor(Qt::PointingHandCursor);
    Style::setRole(result, role);
    return result;
}

} // namespace

// Reading m_services to build m_transfer depends on m_services being declared before m_transfer in
// the class; in the other order the controller would read uninitialised members. The report year
// starts at the current year; if that lies outside kFirstReportYear..kLastReportYear, the combo
// box finds no item and shows no selection while the buttons still name that year.
SettingsBackupScreen::SettingsBackupScreen(SettingsBackupServices services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_transfer(m_services.backup, m_services.fileDialogs, m_services.repository,
                 m_services.cloudAuth, m_services.sync)
    , m_reportYear(Clock::now().date().year()) {
    setObjectName(QStringLiteral("settingsBackupScreen"));
    setAttribute(Qt::WA_StyledBackground);
    Style::setRole(this, Style::Role::page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    // scrollColumn yields the column layout; its parent widget is the scrolling body, and every
    // card below is parented to that body.
    QVBoxLayout* column = PageParts::scrollColumn(this, layout);
    QWidget* body = column->parentWidget();

    // 1. Appearance.
    m_appearance = PageParts::entryButton(QStringLiteral("palette"),
                                          QStringLiteral("Tema ve Görünüm Merkezi"), {}, body);
    m_appearance->setObjectName(QStringLiteral("appearanceEntry"));
    connect(m_appearance, &QPushButton::clicked, this, &SettingsBackupScreen::openAppearance);
    column->addWidget(m_appearance);
    // 2. Help.
    QPushButton* help = PageParts::entryButton(
        QStringLiteral("help_outline"), QStringLiteral("Yardım, Kılavuz & Lisans Sözleşmesi"),
        QStringLiteral("Nasıl kullanılır? Sık sorulan sorular ve resmi EULA sözleşmesi"), body);
    help->setObjectName(QStringLiteral("helpEntry"));
    connect(help, &QPushButton::clicked, this, &SettingsBackupScreen::openHelp);
    column->addWidget(help);
    // 3. to 11.
    column->addWidget(buildTransferCard(body));
    m_cloud =
        new SettingsCloudCard(m_services.cloudAuth, m_services.sync, m_services.repository, body);
    column->addWidget(m_cloud);
    column->addWidget(buildNotificationCard(body));
    column->addWidget(buildResetCard(body));
    m_security = new SettingsSecurityCard(m_services.auth, body);
    column->addWidget(m_security);
    column->addWidget(buildBackupCard(body));
    column->addWidget(buildReportCard(body));
    // The calendar card exists only when a calendar file service was supplied; otherwise
    // m_calendar stays null and calendarCard() returns null.
    if (m_services.calendarFile) {
        m_calendar =
            new SettingsCalendarCard(*m_services.calendarFile, m_services.fileDialogs, body);
        column->addWidget(m_calendar);
    }
    QPushButton* categories = PageParts::entryButton(
        QStringLiteral("category"), QStringLiteral("Kategori & Şablon Yönetimi"),
        QStringLiteral("Özel kategoriler ve kalemler ekleyin"), body);
    categories->setObjectName(QStringLiteral("categoriesEntry"));
    connect(categories, &QPushButton::clicked, this, &SettingsBackupScreen::openCategories);
    column->addWidget(categories);
    QPushButton* archive = PageParts::entryButton(
        QStringLiteral("inventory_2"), QStringLiteral("Arşivlenmiş Ödemeler"),
        QStringLiteral("Arşivlediğiniz ödemeleri görün, geri alın veya kalıcı olarak silin"), body);
    archive->setObjectName(QStringLiteral("archiveEntry"));
    connect(archive, &QPushButton::clicked, this, &SettingsBackupScreen::openArchive);
    column->addWidget(archive);
    column->addWidget(buildInfoCard(body));
    column->addStretch(1);

    // The subtitle is written once here because no change signal fires during construction; later
    // theme changes rewrite it through the signal.
    connect(&m_services.theme, &ThemeProvider::changed, this,
            &SettingsBackupScreen::refreshAppearance);
    refreshAppearance();
    // The segment buttons start from the stored alert mode, not from any default.
    showAlertMode(m_services.notifications.getAlertMode());
}

QWidget* SettingsBackupScreen::buildHeader() {
    return makeTabHeader(QStringLiteral("Ayarlar, Senkronizasyon & Yedekleme"), this);
}

QWidget* SettingsBackupScreen::buildTransferCard(QWidget* parent) {
    QFrame* card = FormWidgets::card(
        parent, QStringLiteral("Cihazlar Arası Senkronizasyon & Yedek"), QStringLiteral("devices"));
    card->setObjectName(QStringLiteral("transferCard"));
    QVBoxLayout* layout = FormWidgets::cardLayout(card);
    layout->addWidget(paragraph(QStringLiteral("Dosya ve Bulut ile Güvenli Eşitleme"), card,
                                Style::Role::successText));
    layout->addWidget(
        paragraph(QStringLiteral("Ödemelerinizi ve takvim verilerinizi tek tıklamayla bir yedek "
                                 "dosyasına veya bulut hesabınıza aktarabilir, telefon ve "
                                 "bilgisayarınız arasında kolayca eşitleyebilirsiniz."),
                  card, Style::Role::muted));
    QPushButton* backup = button(QStringLiteral("Yedekle (Bulut / Yerel)"),
                                 Style::Role::primaryButton, "backupSheetButton", card);
    QPushButton* restore = button(QStringLiteral("Yedekten Yükle / Eşitle"),
                                  Style::Role::outlineButton, "restoreSheetButton", card);
    connect(backup, &QPushButton::clicked, this, &SettingsBackupScreen::openBackupSheet);
    connect(restore, &QPushButton::clicked, this, &SettingsBackupScreen::openRestoreSheet);
    layout->addWidget(backup);
    layout->addWidget(restore);
    // Without a checkForUpdates callback the button is never created and m_update stays null.
    if (m_services.checkForUpdates) {
        m_update = button(QStringLiteral("Program Güncellemelerini Denetle"),
                          Style::Role::outlineButton, "updateCheckButton", card);
        connect(m_update, &QPushButton::clicked, this, [this] {
            // The short neutral message appears before the callback runs, so any message the
            // callback shows comes after it.
            Snack::show(this, QStringLiteral("Güncellemeler kontrol ediliyor..."),
                        SnackKind::neutral, 1000);
            m_services.checkForUpdates(this);
        });
        layout->addWidget(m_update);
    }
    return card;
}

QWidget* SettingsBackupScreen::buildNotificationCard(QWidget* parent) {
    QFrame* card = FormWidgets::card(parent, QStringLiteral("Bildirim Ayarları ve Sistem Testi"),
                                     QStringLiteral("notifications_active"));
    card->setObjectName(QStringLiteral("notificationCard"));
    QVBoxLayout* layout = FormWidgets::cardLayout(card);
    // "Titreşim" stays for the phone edition's setting; a computer cannot vibrate.
    layout->addWidget(paragraph(QStringLiteral("Hatırlatma bildirimlerinin nasıl iletileceğini "
                                               "seçin (Sessiz, Titreşim veya Sesli) ve anlık "
                                               "test gönderin. Bilgisayarda Titreşim, sessiz "
                                               "bildirim olarak gelir."),
                                card, Style::Role::muted));
    auto* modes = new QHBoxLayout;
    modes->setSpacing(6);
    // The three segments appear in this order; each gets the object name "alertMode_" plus the
    // mode's name, which modeButton and showAlertMode rely on to find it.
    for (NotificationAlertMode mode :
         {NotificationAlertMode::silent, NotificationAlertMode::vibrate,
          NotificationAlertMode::sound}) {
        QPushButton* part = button(modeWord(mode), Style::Role::segment, "", card);
        part->setObjectName(QStringLiteral("alertMode_") + notificationAlertModeName(mode));
        part->setCheckable(true);
        // A checkable button flips its own state on click, so clicking the already-checked one
        // would uncheck it; chooseAlertMode then sets every segment again so that exactly the
        // clicked one ends checked.
        connect(part, &QPushButton::clicked, this, [this, mode] { chooseAlertMode(mode); });
        modes->addWidget(part, 1);
        m_modeButtons.append(part);
    }
    layout->addLayout(modes);
    QPushButton* test = button(QStringLiteral("ANLIK TEST BİLDİRİMİ GÖNDER"),
                               Style::Role::outlineButton, "testNotificationButton", card);
    connect(test, &QPushButton::clicked, this, &SettingsBackupScreen::sendTestNotification);
    layout->addWidget(test);
    // The switch exists only with a reminder timer service and starts from that service's current
    // state.
    if (m_services.reminderTimer) {
        auto* closed = new SwitchRow(QStringLiteral("Program Kapalıyken de Hatırlat"),
                                     QStringLiteral("Her gün 09:30'da günün hatırlatmaları, "
                                                    "pencere açık olmasa da gösterilir."),
                                     card);
        closed->setObjectName(QStringLiteral("remindWhileClosedSwitch"));
        closed->setChecked(m_services.reminderTimer->isEnabled());
        // The returned task is not awaited; the coroutine runs on its own and reports a refusal
        // itself.
        connect(closed, &SwitchRow::toggled, this, [this](bool on) { setRemindWhileClosed(on); });
        layout->addWidget(closed);
    }
    return card;
}

// The service answers with a message when it refuses and with nothing on success. On refusal the
// switch is reset to whatever the service now reports, so it does not show a state that was not
// applied; it is found by object name because no member keeps it. The QPointer check stops the
// page being touched if it was destroyed during the await.
QCoro::Task<> SettingsBackupScreen::setRemindWhileClosed(bool enabled) {
    QPointer<SettingsBackupScreen> self(this);
    const std::optional<QString> refused = co_await m_services.reminderTimer->setEnabled(enabled);
    if (!self)
        co_return;
    if (refused) {
        if (auto* row = findChild<SwitchRow*>(QStringLiteral("remindWhileClosedSwitch")))
            row->setChecked(m_services.reminderTimer->isEnabled());
        Snack::show(this, *refused, SnackKind::error);
    }
}

QWidget* SettingsBackupScreen::buildResetCard(QWidget* parent) {
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("resetCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    Style::setRole(card, Style::Role::dangerCard);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);
    auto* title =
        paragraph(QStringLiteral("Tüm Verileri & Bulutu Temizle"), card, Style::Role::heading);
    layout->addWidget(title);
    layout->addWidget(paragraph(
        QStringLiteral("Sistemdeki tüm ödemeleri ve taksitleri sıfırlayabilirsiniz."), card));
    QPushButton* wipe = button(QStringLiteral("TÜM YEREL VE BULUT VERİLERİNİ SİL"),
                               Style::Role::dangerButton, "wipeButton", card);
    // A message of the cloud card above never lands on the button that deletes everything.
    Snack::keepClear(wipe);
    connect(wipe, &QPushButton::clicked, this, &SettingsBackupScreen::wipeAllData);
    layout->addWidget(wipe);
    return card;
}

QWidget* SettingsBackupScreen::buildBackupCard(QWidget* parent) {
    QFrame* card = FormWidgets::card(parent, QStringLiteral("Yedekleme & Geri Yükleme"),
                                     QStringLiteral("backup"));
    card->setObjectName(QStringLiteral("backupCard"));
    QVBoxLayout* layout = FormWidgets::cardLayout(card);
    QPushButton* backup =
        PageParts::entryButton(QStringLiteral("save"), QStringLiteral("Yerel JSON Yedeği Oluştur"),
                               QStringLiteral("Tüm veri ve taksitleri yedekle"), card);
    backup->setObjectName(QStringLiteral("localBackupEntry"));
    // Card-started actions pass BackupMessage::card, which entryOf maps to
    // TransferEntry::settingsCard.
    connect(backup, &QPushButton::clicked, this, [this] { localBackup(BackupMessage::card); });
    QPushButton* restore =
        PageParts::entryButton(QStringLiteral("restore"), QStringLiteral("Yedekten Geri Yükle"),
                               QStringLiteral("JSON yedek dosyasından verileri yükle"), card);
    restore->setObjectName(QStringLiteral("localRestoreEntry"));
    connect(restore, &QPushButton::clicked, this, [this] { localRestore(BackupMessage::card); });
    layout->addWidget(backup);
    layout->addWidget(restore);
    return card;
}

QWidget* SettingsBackupScreen::buildReportCard(QWidget* parent) {
    QFrame* card = FormWidgets::card(parent, QStringLiteral("Rapor Dışa Aktar (Excel / CSV)"),
                                     QStringLiteral("summarize"));
    card->setObjectName(QStringLiteral("reportCard"));
    QVBoxLayout* layout = FormWidgets::cardLayout(card);
    m_year = new QComboBox(card);
    m_year->setObjectName(QStringLiteral("reportYear"));
    m_year->setAccessibleName(QStringLiteral("Rapor yılı"));
    PageParts::keepWheelForPage(m_year);
    // One item per year from 2024 to 2027, each carrying its year as item data, which findData and
    // setReportYear use.
    for (int year = kFirstReportYear; year <= kLastReportYear; ++year)
        m_year->addItem(QString::number(year), year);
    // activated fires only on a user choice, not on setCurrentIndex, so the index set inside
    // refreshReportButtons does not call back here.
    connect(m_year, &QComboBox::activated, this,
            [this](int index) { setReportYear(m_year->itemData(index).toInt()); });
    layout->addWidget(m_year);
    // Both report buttons start without text; refreshReportButtons below fills in the year.
    m_excel = button({}, Style::Role::primaryButton, "excelReportButton", card);
    m_csv = button({}, Style::Role::outlineButton, "csvReportButton", card);
    connect(m_excel, &QPushButton::clicked, this, [this] { writeReport(ReportKind::excel); });
    connect(m_csv, &QPushButton::clicked, this, [this] { writeReport(ReportKind::csv); });
    layout->addWidget(m_excel);
    layout->addWidget(m_csv);
    refreshReportButtons();
    return card;
}

QWidget* SettingsBackupScreen::buildInfoCard(QWidget* parent) {
    QFrame* card = FormWidgets::card(parent);
    card->setObjectName(QStringLiteral("infoCard"));
    QVBoxLayout* layout = FormWidgets::cardLayout(card);
    auto* row = new QHBoxLayout;
    QLabel* glyph = Icons::label(QStringLiteral("info"), 22, card);
    glyph->setProperty("tint", QStringLiteral("primary"));
    row->addWidget(glyph);
    // The running version, so that it matches what the update check compares.
    auto* version =
        paragraph(QStringLiteral("Kavrel (v") + AppConfig::appVersion() + QLatin1Char(')'), card,
                  Style::Role::subheading);
    version->setObjectName(QStringLiteral("versionLine"));
    row->addWidget(version, 1);
    layout->addLayout(row);
    QPushButton* privacy = button(QStringLiteral("Gizlilik Politikası"), Style::Role::textButton,
                                  "privacyButton", card);
    connect(privacy, &QPushButton::clicked, this, &SettingsBackupScreen::openPrivacyStatement);
    layout->addWidget(privacy, 0, Qt::AlignLeft);
    return card;
}

// The sound case breaks out to the final return, so any value not listed also gets "Sesli".
QString SettingsBackupScreen::modeWord(NotificationAlertMode mode) {
    switch (mode) {
    case NotificationAlertMode::silent:
        return QStringLiteral("Sessiz");
    case NotificationAlertMode::vibrate:
        return QStringLiteral("Titreşim");
    case NotificationAlertMode::sound:
        break;
    }
    return QStringLiteral("Sesli");
}

// Joins three parts with " • ": the theme mode word, the colour theme's label and the header style
// word. Only softMatte gives "Sade Sabit Alanlar"; every other header style gives "Renkli Sabit
// Alanlar". A theme mode outside the three cases leaves the first part empty.
QString SettingsBackupScreen::appearanceSubtitle() const {
    const ThemeProvider& theme = m_services.theme;
    QString mode;
    switch (theme.themeMode()) {
    case AppThemeMode::light:
        mode = QStringLiteral("Açık Tema");
        break;
    case AppThemeMode::dark:
        mode = QStringLiteral("Koyu Tema");
        break;
    case AppThemeMode::system:
        mode = QStringLiteral("Sistem Teması");
        break;
    }
    const QString separator = QStringLiteral(" • ");
    return mode + separator + Appearance::label(theme.colorTheme()) + separator +
           (theme.headerStyle() == AppHeaderStyle::softMatte
                ? QStringLiteral("Sade Sabit Alanlar")
                : QStringLiteral("Renkli Sabit Alanlar"));
}

void SettingsBackupScreen::refreshAppearance() {
    // When the entry button has no subtitle label, nothing is written.
    if (QLabel* subtitle = PageParts::entrySubtitle(m_appearance))
        subtitle->setText(appearanceSubtitle());
}

QPushButton* SettingsBackupScreen::modeButton(NotificationAlertMode mode) const {
    return findChild<QPushButton*>(QStringLiteral("alertMode_") + notificationAlertModeName(mode));
}

// Only silent and vibrate are checked; sound is returned when neither of them is checked,
// including when no segment is checked at all.
NotificationAlertMode SettingsBackupScreen::shownAlertMode() const {
    for (NotificationAlertMode mode :
         {NotificationAlertMode::silent, NotificationAlertMode::vibrate}) {
        if (modeButton(mode)->isChecked())
            return mode;
    }
    return NotificationAlertMode::sound;
}

// Checks the segment whose object name matches the mode's and unchecks all others, so at most one
// stays checked.
void SettingsBackupScreen::showAlertMode(NotificationAlertMode mode) {
    const QString wanted = QStringLiteral("alertMode_") + notificationAlertModeName(mode);
    for (QPushButton* part : std::as_const(m_modeButtons))
        part->setChecked(part->objectName() == wanted);
}

void SettingsBackupScreen::pushScreen(QWidget* screen) {
    showScreenOnTop(this, screen);
}

// Each open method hands the new page to showScreenOnTop and returns it so the caller can reach
// it.
QWidget* SettingsBackupScreen::openAppearance() {
    auto* screen = new UiSettingsScreen(m_services.theme);
    pushScreen(screen);
    return screen;
}

QWidget* SettingsBackupScreen::openHelp() {
    auto* screen = new HelpAndEulaScreen;
    pushScreen(screen);
    return screen;
}

QWidget* SettingsBackupScreen::openCategories() {
    auto* screen = new CategoriesScreen(m_services.repository);
    pushScreen(screen);
    return screen;
}

QWidget* SettingsBackupScreen::openArchive() {
    auto* screen = new ArchivedPaymentsScreen(m_services.repository);
    pushScreen(screen);
    return screen;
}

QDialog* SettingsBackupScreen::openPrivacyStatement() {
    return PrivacyStatementDialog::open(this, m_services.websiteUrl);
}

BottomSheet* SettingsBackupScreen::openBackupSheet() {
    return BackupChoiceSheets::openBackupSheet(this, m_transfer);
}

BottomSheet* SettingsBackupScreen::openRestoreSheet() {
    return BackupChoiceSheets::openRestoreSheet(this, m_transfer);
}

namespace {

// Only BackupMessage::sheet maps to the sheet entry; every other value maps to the card entry.
TransferEntry entryOf(SettingsBackupScreen::BackupMessage message) {
    return message == SettingsBackupScreen::BackupMessage::sheet ? TransferEntry::settingsSheet
                                                                 : TransferEntry::settingsCard;
}

} // namespace

void SettingsBackupScreen::localBackup(BackupMessage message) {
    m_transfer.localBackup(this, entryOf(message));
}

QCoro::Task<> SettingsBackupScreen::cloudBackup() {
    return m_transfer.cloudBackup(this);
}

QCoro::Task<> SettingsBackupScreen::localAndCloudBackup() {
    return m_transfer.localAndCloudBackup(this);
}

QCoro::Task<> SettingsBackupScreen::cloudRestore() {
    return m_transfer.cloudRestore(this);
}

// Unlike the forwarding methods around it, this is itself a coroutine and awaits the controller's
// restore rather than returning its task.
QCoro::Task<> SettingsBackupScreen::localRestore(BackupMessage message) {
    co_await m_transfer.localRestore(this, entryOf(message));
}

// The buttons are updated before the mode is saved, then a two-second success message names the
// chosen mode, e.g. "Bildirim modu "Sessiz" olarak kaydedildi.".
void SettingsBackupScreen::chooseAlertMode(NotificationAlertMode mode) {
    showAlertMode(mode);
    m_services.notifications.setAlertMode(mode);
    Snack::show(this,
                QStringLiteral("Bildirim modu \"") + modeWord(mode) +
                    QStringLiteral("\" olarak kaydedildi."),
                SnackKind::success, 2000);
}

// The mode word is read from the checked segment before any await, while the page surely exists.
// The service reference is copied to a local because the services outlive the page, so it stays
// usable after the awaits even if the page is gone. The test notification is sent whether or not
// permission was granted; the result only picks a success or a warning message.
QCoro::Task<> SettingsBackupScreen::sendTestNotification() {
    QPointer<SettingsBackupScreen> self(this);
    NotificationService& notifications = m_services.notifications;
    const QString word = modeWord(shownAlertMode());
    const bool granted = co_await notifications.requestPermissions();
    co_await notifications.showNotification(
        NotificationService::kTestNumber,
        QStringLiteral("🔔 Test Ödeme Hatırlatması (") + word + QLatin1Char(')'),
        QStringLiteral("Kavrel bildirim sistemi \"") + word +
            QStringLiteral("\" modunda aktif ve sorunsuz çalışıyor!"));
    if (!self)
        co_return;
    if (granted)
        Snack::show(this,
                    QStringLiteral("Test bildirimi (") + word + QStringLiteral(") gönderildi!"),
                    SnackKind::success);
    else
        Snack::show(this, QStringLiteral("Bildirim izni istendi / Gönderildi."),
                    SnackKind::warning);
}

QCoro::Task<> SettingsBackupScreen::wipeAllData() {
    return m_transfer.wipeAllData(this);
}

// Updates the year and then the combo box and button texts together, so the three never disagree.
void SettingsBackupScreen::setReportYear(int year) {
    m_reportYear = year;
    refreshReportButtons();
}

// For 2025, findData gives index 1 and the buttons read "2025 EXCEL RAPORU İNDİR (.XLSX)" and
// "2025 CSV RAPORU İNDİR".
void SettingsBackupScreen::refreshReportButtons() {
    m_year->setCurrentIndex(m_year->findData(m_reportYear));
    const QString year = QString::number(m_reportYear);
    m_excel->setText(year + QStringLiteral(" EXCEL RAPORU İNDİR (.XLSX)"));
    m_csv->setText(year + QStringLiteral(" CSV RAPORU İNDİR"));
}

// m_reportRunning drops a second request while one report is still being written, and both buttons
// stay disabled for that time. They are enabled again only if the page still exists after the
// await; the report uses the year that was set when the request started.
QCoro::Task<> SettingsBackupScreen::writeReport(ReportKind kind) {
    if (m_reportRunning)
        co_return;
    QPointer<SettingsBackupScreen> self(this);
    m_reportRunning = true;
    m_excel->setEnabled(false);
    m_csv->setEnabled(false);
    co_await m_transfer.writeReport(this, kind, m_reportYear);
    if (!self)
        co_return;
    m_reportRunning = false;
    m_excel->setEnabled(true);
    m_csv->setEnabled(true);
}
