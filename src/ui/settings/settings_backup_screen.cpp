#include "ui/settings/settings_backup_screen.h"

#include "core/config/app_config.h"
#include "core/theme/theme_provider.h"
#include "core/utils/clock.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "data/repositories/payment_repository.h"
#include "platform/file_dialogs.h"
#include "services/backup_service.h"
#include "services/document_io.h"
#include "services/notification_service.h"
#include "services/reminder_timer_service.h"
#include "services/sync_service.h"
#include "services/tessar_cloud_auth_service.h"
#include "ui/help/help_and_eula_screen.h"
#include "ui/payment/payment_navigation.h"
#include "ui/settings/archived_payments_screen.h"
#include "ui/settings/categories_screen.h"
#include "ui/settings/settings_calendar_card.h"
#include "ui/settings/settings_cloud_card.h"
#include "ui/settings/settings_security_card.h"
#include "ui/settings/ui_settings_screen.h"
#include "ui/style/icons.h"
#include "ui/style/snack.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/bottom_sheet.h"
#include "ui/widgets/busy_indicator.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/form_widgets.h"
#include "ui/widgets/page_parts.h"
#include "ui/widgets/privacy_texts.h"
#include "ui/widgets/screen_header.h"
#include "ui/widgets/toggle_switch.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoroTimer>

namespace {

using namespace std::chrono_literals;

QLabel* paragraph(const QString& text, QWidget* parent, const char* role = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (role)
        Style::setRole(label, role);
    return label;
}

QPushButton* button(const QString& text, const char* role, const char* name, QWidget* parent) {
    auto* result = new QPushButton(text, parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setCursor(Qt::PointingHandCursor);
    Style::setRole(result, role);
    return result;
}

// Loads everything again after the data changed underneath; also when the page has gone, as
// the repository must not keep the replaced data. A failure shows on the dashboard.
void reload(PaymentRepository& repository) {
    try {
        repository.initialize();
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("PaymentRepository init error"), errorText(error));
    }
}

// Gives the window a moment to paint a busy state before synchronous work holds it.
QCoro::Task<> letPaint() {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(30ms);
    co_await timer;
}

} // namespace

SettingsBackupScreen::SettingsBackupScreen(SettingsBackupServices services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_reportYear(Clock::now().date().year()) {
    setObjectName(QStringLiteral("settingsBackupScreen"));
    setAttribute(Qt::WA_StyledBackground);
    Style::setRole(this, Style::Role::page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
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

    connect(&m_services.theme, &ThemeProvider::changed, this,
            &SettingsBackupScreen::refreshAppearance);
    refreshAppearance();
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
    if (m_services.checkForUpdates) {
        m_update = button(QStringLiteral("Program Güncellemelerini Denetle"),
                          Style::Role::outlineButton, "updateCheckButton", card);
        connect(m_update, &QPushButton::clicked, this, [this] {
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
    for (NotificationAlertMode mode :
         {NotificationAlertMode::silent, NotificationAlertMode::vibrate,
          NotificationAlertMode::sound}) {
        QPushButton* part = button(modeWord(mode), Style::Role::segment, "", card);
        part->setObjectName(QStringLiteral("alertMode_") + notificationAlertModeName(mode));
        part->setCheckable(true);
        connect(part, &QPushButton::clicked, this, [this, mode] { chooseAlertMode(mode); });
        modes->addWidget(part, 1);
        m_modeButtons.append(part);
    }
    layout->addLayout(modes);
    QPushButton* test = button(QStringLiteral("ANLIK TEST BİLDİRİMİ GÖNDER"),
                               Style::Role::outlineButton, "testNotificationButton", card);
    connect(test, &QPushButton::clicked, this, &SettingsBackupScreen::sendTestNotification);
    layout->addWidget(test);
    if (m_services.reminderTimer) {
        auto* closed = new SwitchRow(QStringLiteral("Program Kapalıyken de Hatırlat"),
                                     QStringLiteral("Her gün 09:30'da günün hatırlatmaları, "
                                                    "pencere açık olmasa da gösterilir."),
                                     card);
        closed->setObjectName(QStringLiteral("remindWhileClosedSwitch"));
        closed->setChecked(m_services.reminderTimer->isEnabled());
        connect(closed, &SwitchRow::toggled, this, [this](bool on) { setRemindWhileClosed(on); });
        layout->addWidget(closed);
    }
    return card;
}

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
    for (int year = kFirstReportYear; year <= kLastReportYear; ++year)
        m_year->addItem(QString::number(year), year);
    connect(m_year, &QComboBox::activated, this,
            [this](int index) { setReportYear(m_year->itemData(index).toInt()); });
    layout->addWidget(m_year);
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
    if (QLabel* subtitle = PageParts::entrySubtitle(m_appearance))
        subtitle->setText(appearanceSubtitle());
}

QPushButton* SettingsBackupScreen::modeButton(NotificationAlertMode mode) const {
    return findChild<QPushButton*>(QStringLiteral("alertMode_") + notificationAlertModeName(mode));
}

NotificationAlertMode SettingsBackupScreen::shownAlertMode() const {
    for (NotificationAlertMode mode :
         {NotificationAlertMode::silent, NotificationAlertMode::vibrate}) {
        if (modeButton(mode)->isChecked())
            return mode;
    }
    return NotificationAlertMode::sound;
}

void SettingsBackupScreen::showAlertMode(NotificationAlertMode mode) {
    const QString wanted = QStringLiteral("alertMode_") + notificationAlertModeName(mode);
    for (QPushButton* part : std::as_const(m_modeButtons))
        part->setChecked(part->objectName() == wanted);
}

void SettingsBackupScreen::pushScreen(QWidget* screen) {
    showScreenOnTop(this, screen);
}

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
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("privacyDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Gizlilik Politikası"));
    dialog->resize(520, 520);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(22, 18, 22, 16);
    layout->setSpacing(12);
    layout->addWidget(paragraph(QStringLiteral("Gizlilik Politikası"), dialog, Style::Role::title));
    auto* text = new QTextBrowser(dialog);
    text->setObjectName(QStringLiteral("privacyText"));
    text->setOpenExternalLinks(true);
    QStringList paragraphs = PrivacyTexts::paragraphs();
    paragraphs.append(QStringLiteral("Daha fazla bilgi için: ") + m_services.websiteUrl);
    QString html = QStringLiteral("<p><b>") + PrivacyTexts::heading().toHtmlEscaped() +
                   QStringLiteral("</b><br>") + PrivacyTexts::subheading().toHtmlEscaped() +
                   QStringLiteral("</p>");
    for (const QString& part : paragraphs)
        html += QStringLiteral("<p>") + part.toHtmlEscaped() + QStringLiteral("</p>");
    text->setHtml(html);
    layout->addWidget(text, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* close =
        button(QStringLiteral("Kapat"), Style::Role::primaryButton, "closeButton", dialog);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    row->addWidget(close);
    layout->addLayout(row);
    dialog->open();
    return dialog;
}

namespace {

// A sheet's content: a title, a line and one entry per choice.
struct SheetEntry {
    const char* name;
    const char* icon;
    QString title;
    QString subtitle;
    std::function<void()> action;
};

BottomSheet* openChoiceSheet(QWidget* context, const QString& title, const QString& line,
                             const QList<SheetEntry>& entries) {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 18, 20, 20);
    layout->setSpacing(10);
    layout->addWidget(paragraph(title, content, Style::Role::title));
    layout->addWidget(paragraph(line, content, Style::Role::muted));
    QList<QPushButton*> buttons;
    for (const SheetEntry& entry : entries) {
        QPushButton* choice = PageParts::entryButton(QString::fromLatin1(entry.icon), entry.title,
                                                     entry.subtitle, content);
        choice->setObjectName(QString::fromLatin1(entry.name));
        layout->addWidget(choice);
        buttons.append(choice);
    }
    BottomSheet* sheet = BottomSheet::open(context, content);
    for (int i = 0; i < buttons.size(); ++i) {
        QObject::connect(buttons[i], &QPushButton::clicked, sheet,
                         [sheet, action = entries[i].action] {
                             sheet->dismiss();
                             action();
                         });
    }
    if (!buttons.isEmpty())
        buttons.first()->setFocus();
    return sheet;
}

} // namespace

BottomSheet* SettingsBackupScreen::openBackupSheet() {
    QPointer<SettingsBackupScreen> self(this);
    return openChoiceSheet(
        this, QStringLiteral("Yedekleme Tercihi"),
        QStringLiteral("Verilerinizi nereye yedeklemek istersiniz?"),
        {{"cloudBackupEntry", "cloud_upload", QStringLiteral("☁️ Tessar Bulut Yedeği"),
          QStringLiteral("Yönetici sunucusuna güvenli şifreli eşitleme"),
          [self] {
              if (self)
                  self->cloudBackup();
          }},
         {"localBackupSheetEntry", "save", QStringLiteral("💾 Yerel Dosya Yedeği"),
          QStringLiteral("JSON dosyası oluşturur; dilediğiniz klasöre kaydeder"),
          [self] {
              if (self)
                  self->localBackup(BackupMessage::sheet);
          }},
         {"bothBackupEntry", "sync", QStringLiteral("🔄 Hem Bulut Hem Yerel Yedekleme"),
          QStringLiteral("En güvenli seçenek: Hem buluta eşitler hem yerel dosya üretir"), [self] {
              if (self)
                  self->localAndCloudBackup();
          }}});
}

BottomSheet* SettingsBackupScreen::openRestoreSheet() {
    QPointer<SettingsBackupScreen> self(this);
    return openChoiceSheet(
        this, QStringLiteral("Yedekten Yükleme / Geri Yükle"),
        QStringLiteral("Verileri hangi kaynaktan yüklemek istersiniz?"),
        {{"cloudRestoreEntry", "cloud_download",
          QStringLiteral("☁️ Tessar Buluttan Geri Yükle / Eşitle"),
          QStringLiteral("Buluttaki en güncel kayıtları indirip yerel ile birleştirir"),
          [self] {
              if (self)
                  self->cloudRestore();
          }},
         {"localRestoreSheetEntry", "folder_open",
          QStringLiteral("📂 Yerel / Drive Dosyasından Yükle"),
          QStringLiteral("Daha önce kaydedilen JSON yedek dosyasını içe aktarır"), [self] {
              if (self)
                  self->localRestore(BackupMessage::sheet);
          }}});
}

void SettingsBackupScreen::localBackup(BackupMessage message) {
    QString path;
    try {
        path = m_services.backup.createJsonBackup();
    } catch (const std::exception&) {
        // The backup service has logged it; the page stays as it was.
        return;
    }
    if (path.isEmpty())
        return;
    if (message == BackupMessage::sheet)
        Snack::show(this, QStringLiteral("Yerel yedek başarıyla kaydedildi: ") + path,
                    SnackKind::success);
    else
        Snack::show(this, QStringLiteral("Yedek kaydedildi ve klasör açıldı: ") + path);
}

QCoro::Task<> SettingsBackupScreen::cloudBackup() {
    if (!m_services.cloudAuth.isLoggedIn()) {
        Snack::show(this,
                    QStringLiteral("Bulut yedeği için yönetici oturumu açmalısınız. Yerel "
                                   "yedekleme seçeneklerini kullanabilirsiniz."),
                    SnackKind::warning);
        co_return;
    }
    QPointer<SettingsBackupScreen> self(this);
    Snack::show(this, QStringLiteral("Bulut yedeği gönderiliyor..."), SnackKind::neutral, 1000);
    SyncService& sync = m_services.sync;
    const bool pushed = co_await sync.forcePushToCloud();
    if (!self)
        co_return;
    if (pushed)
        Snack::show(this, QStringLiteral("✅ Tüm veriler Tessar Bulutuna başarıyla yedeklendi!"),
                    SnackKind::success);
    else
        Snack::show(this,
                    QStringLiteral("❌ Bulut yedekleme başarısız oldu. İnternet bağlantınızı "
                                   "kontrol edin."),
                    SnackKind::error);
}

QCoro::Task<> SettingsBackupScreen::localAndCloudBackup() {
    QPointer<SettingsBackupScreen> self(this);
    localBackup(BackupMessage::sheet);
    if (self)
        co_await cloudBackup();
}

QCoro::Task<> SettingsBackupScreen::cloudRestore() {
    if (!m_services.cloudAuth.isLoggedIn()) {
        Snack::show(this,
                    QStringLiteral("Buluttan geri yüklemek için yönetici oturumu açmalısınız. "
                                   "Yerel yedek dosyasından yüklemeyi seçebilirsiniz."),
                    SnackKind::warning);
        co_return;
    }
    QPointer<SettingsBackupScreen> self(this);
    Snack::show(this, QStringLiteral("Buluttan veriler indiriliyor ve eşitleniyor..."),
                SnackKind::neutral, 1000);
    SyncService& sync = m_services.sync;
    PaymentRepository& repository = m_services.repository;
    const bool synced = co_await sync.syncData();
    if (synced)
        reload(repository);
    if (!self)
        co_return;
    if (synced)
        Snack::show(this, QStringLiteral("✅ Bulut verileri başarıyla eşitlendi ve geri yüklendi!"),
                    SnackKind::success);
    else
        Snack::show(this, QStringLiteral("❌ Buluttan geri yükleme başarısız."), SnackKind::error);
}

QCoro::Task<> SettingsBackupScreen::localRestore(BackupMessage message) {
    const std::optional<QString> path = m_services.fileDialogs.getOpenFileName(
        QStringLiteral("Yedek Dosyası Seç"), {QStringLiteral("json")});
    if (!path || path->isEmpty())
        co_return;
    QByteArray text;
    try {
        text = document_io::readFile(*path);
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("Restore read error"), errorText(error));
        co_return;
    }
    // The restore replaces every plan on this device.
    ConfirmDialog::Texts question;
    question.title = QStringLiteral("Yedekten Geri Yükle");
    question.message = QStringLiteral("Bu cihazdaki tüm ödemeler seçilen yedek dosyasındaki "
                                      "verilerle değiştirilecek. Devam edilsin mi?");
    question.confirmText = QStringLiteral("Geri Yükle");
    question.destructive = true;
    if (!ConfirmDialog::ask(this, question))
        co_return;

    QPointer<SettingsBackupScreen> self(this);
    QPointer<BusyDialog> busy = new BusyDialog(QStringLiteral("Yedek geri yükleniyor..."), this);
    busy->showNow();
    co_await letPaint();
    RestoreResult result;
    try {
        result = m_services.backup.restoreBackup(text);
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("Restore error"), errorText(error));
    }
    if (result.status == RestoreResult::Status::needsEmptyConfirmation) {
        // A backup without plans would empty this device: that needs its own answer.
        if (busy) {
            busy->finish();
            busy->deleteLater();
            busy = nullptr;
        }
        if (!self)
            co_return;
        ConfirmDialog::Texts empty;
        empty.title = QStringLiteral("Boş Yedek");
        empty.message = QStringLiteral("Seçilen yedekte hiç ödeme kaydı yok. Geri yüklenirse "
                                       "mevcut tüm ödeme kayıtlarınız silinir. Yine de geri "
                                       "yüklensin mi?");
        empty.confirmText = QStringLiteral("Verileri Sil ve Yükle");
        empty.destructive = true;
        if (!ConfirmDialog::ask(this, empty))
            co_return;
        try {
            result = m_services.backup.restoreBackup(text, true);
        } catch (const std::exception& error) {
            logDiagnostic(QStringLiteral("Restore error"), errorText(error));
        }
    }
    const int count = result.status == RestoreResult::Status::restored ? result.count : -1;
    SyncService& sync = m_services.sync;
    const bool push = message == BackupMessage::card || m_services.cloudAuth.isLoggedIn();
    bool pushed = false;
    if (count >= 0) {
        reload(m_services.repository);
        if (push)
            pushed = co_await sync.forcePushToCloud();
    }
    if (busy) {
        busy->finish();
        busy->deleteLater();
    }
    if (!self)
        co_return;
    if (count < 0) {
        Snack::show(this, QStringLiteral("Yedek yükleme başarısız!"), SnackKind::error);
    } else if (count == 0) {
        Snack::show(this,
                    QStringLiteral("Dosya yüklendi ancak içerisinde geçerli ödeme kaydı "
                                   "bulunamadı."),
                    SnackKind::warning);
    } else if (pushed && message == BackupMessage::card) {
        Snack::show(this,
                    QString::number(count) +
                        QStringLiteral(" adet ödeme kaydı yüklendi ve buluta eşitlendi!"),
                    SnackKind::success);
    } else if (push && m_services.cloudAuth.isLoggedIn() && !pushed) {
        // Restored here; only the upload failed. Say so instead of claiming a sync.
        const QString reason = sync.errorMessage().value_or(QStringLiteral("Bilinmeyen hata"));
        Snack::show(this,
                    QString::number(count) +
                        QStringLiteral(" adet ödeme kaydı geri yüklendi; buluta gönderilemedi: ") +
                        reason,
                    SnackKind::warning);
    } else {
        Snack::show(this,
                    QString::number(count) +
                        QStringLiteral(" adet ödeme kaydı yerel dosyadan başarıyla geri yüklendi!"),
                    SnackKind::success);
    }
}

void SettingsBackupScreen::chooseAlertMode(NotificationAlertMode mode) {
    showAlertMode(mode);
    m_services.notifications.setAlertMode(mode);
    Snack::show(this,
                QStringLiteral("Bildirim modu \"") + modeWord(mode) +
                    QStringLiteral("\" olarak kaydedildi."),
                SnackKind::success, 2000);
}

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
    ConfirmDialog::Texts question;
    question.title = QStringLiteral("⚠️ Tüm Verileri ve Bulutu Sıfırla");
    question.message = QStringLiteral(
        "Bu işlem bu cihazdaki ve bağlı Tessar Bulut hesabınızdaki tüm ödemeleri, taksitleri ve "
        "hatırlatıcıları kalıcı olarak SİLECEKTİR.\n\nEmin misiniz?");
    question.confirmText = QStringLiteral("TÜMÜNÜ SİL VE SIFIRLA");
    question.destructive = true;
    if (!ConfirmDialog::ask(this, question))
        co_return;
    QPointer<SettingsBackupScreen> self(this);
    QPointer<BusyDialog> busy =
        new BusyDialog(QStringLiteral("Tüm yerel ve bulut verileri sıfırlanıyor..."), this);
    busy->showNow();
    SyncService& sync = m_services.sync;
    PaymentRepository& repository = m_services.repository;
    TessarCloudAuthService& cloudAuth = m_services.cloudAuth;
    const bool wiped = co_await sync.wipeAllDataLocallyAndOnCloud();
    // The cloud part ran only with an account signed in (the wipe renews the session first).
    const bool cloudWiped = wiped && cloudAuth.isLoggedIn();
    try {
        repository.fetchPaymentItems();
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("PaymentRepository reload error"), errorText(error));
    }
    if (busy) {
        busy->finish();
        busy->deleteLater();
    }
    if (!self)
        co_return;
    if (cloudWiped) {
        Snack::show(this,
                    QStringLiteral("Tüm yerel ve bulut verileri başarıyla kalıcı olarak "
                                   "temizlendi."),
                    SnackKind::success);
        co_return;
    }
    if (wiped) {
        Snack::show(this,
                    QStringLiteral("Bu cihazdaki tüm veriler kalıcı olarak temizlendi. Bulut "
                                   "hesabı bağlı olmadığından bulutta bir şey silinmedi."),
                    SnackKind::success);
        co_return;
    }
    QString reason = sync.errorMessage().value_or(QString());
    if (reason.isEmpty())
        reason = QStringLiteral("Bilinmeyen hata");
    Snack::show(this,
                QStringLiteral("Yerel veriler temizlendi; bulut sıfırlama uyarısı: ") + reason,
                SnackKind::error);
}

void SettingsBackupScreen::setReportYear(int year) {
    m_reportYear = year;
    refreshReportButtons();
}

void SettingsBackupScreen::refreshReportButtons() {
    m_year->setCurrentIndex(m_year->findData(m_reportYear));
    const QString year = QString::number(m_reportYear);
    m_excel->setText(year + QStringLiteral(" EXCEL RAPORU İNDİR (.XLSX)"));
    m_csv->setText(year + QStringLiteral(" CSV RAPORU İNDİR"));
}

QCoro::Task<> SettingsBackupScreen::writeReport(ReportKind kind) {
    if (m_reportRunning)
        co_return;
    const bool excel = kind == ReportKind::excel;
    QPointer<SettingsBackupScreen> self(this);
    m_reportRunning = true;
    m_excel->setEnabled(false);
    m_csv->setEnabled(false);
    Snack::show(this,
                excel ? QStringLiteral("Excel raporu hazırlanıyor...")
                      : QStringLiteral("CSV raporu hazırlanıyor..."),
                SnackKind::neutral, 900);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    co_await letPaint();
    BackupService& backup = m_services.backup;
    const int year = m_reportYear;
    QString path;
    std::optional<QString> failure;
    try {
        path = excel ? backup.exportToExcel(year) : backup.exportToCsv(year);
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    QApplication::restoreOverrideCursor();
    if (!self)
        co_return;
    m_reportRunning = false;
    m_excel->setEnabled(true);
    m_csv->setEnabled(true);
    if (failure) {
        Snack::show(this,
                    (excel ? QStringLiteral("Excel raporu oluşturulamadı: ")
                           : QStringLiteral("CSV raporu oluşturulamadı: ")) +
                        *failure,
                    SnackKind::error);
        co_return;
    }
    if (path.isEmpty())
        co_return;
    Snack::show(this,
                (excel ? QStringLiteral("Excel Raporu Kaydedildi: ")
                       : QStringLiteral("CSV Raporu Kaydedildi: ")) +
                    path,
                SnackKind::success);
}
