/*
 * Builds the cloud account block of the settings page and keeps it in step with the auth and sync
 * services. refresh derives all visibility and text from m_authService, m_syncService and
 * m_panelShown, and it runs on every changed signal from either service. The three user actions
 * are coroutines. logIn applies the server field, awaits login and then a first sync; syncNow
 * awaits one sync; logOut awaits logout. Each guards with a QPointer against the card being
 * destroyed while suspended, and a successful sync reloads the payment repository.
 */
#include "ui/settings/settings_cloud_card.h"

#include "core/utils/date_time.h"
#include "core/utils/errors.h"
#include "data/repositories/payment_repository.h"
#include "services/sync_service.h"
#include "services/tessar_cloud_auth_service.h"
#include "ui/payment/payment_display.h"
#include "ui/repository_reload.h"
#include "ui/style/snack.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/busy_indicator.h"
#include "ui/widgets/toggle_switch.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Maps each SyncStatus to its badge word; the trailing empty return covers a value outside the
// listed cases.
QString badgeWord(SyncStatus status) {
    switch (status) {
    case SyncStatus::idle:
        return QStringLiteral("Boşta");
    case SyncStatus::syncing:
        return QStringLiteral("Eşitleniyor...");
    case SyncStatus::offline:
        return QStringLiteral("Çevrimdışı");
    case SyncStatus::success:
        return QStringLiteral("Güncel");
    case SyncStatus::error:
        return QStringLiteral("Hata");
    }
    return {};
}

// A null role leaves the label without a style role, as for the account e-mail line.
QLabel* textLabel(const QString& text, const char* role, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (role)
        Style::setRole(label, role);
    return label;
}

// A full-width button with a spinner that shows while it works.
QWidget* buttonWithSpinner(QPushButton* button, BusySpinner* spinner, QWidget* parent) {
    // Both widgets are reparented into the box, so the spinner can be created without a parent.
    // The button gets the stretch, and the spinner stays hidden until refresh or setConnecting
    // shows it.
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    button->setParent(box);
    spinner->setParent(box);
    row->addWidget(button, 1);
    row->addWidget(spinner);
    spinner->hide();
    return box;
}

} // namespace

SettingsCloudCard::SettingsCloudCard(TessarCloudAuthService& auth, SyncService& sync,
                                     PaymentRepository& repository, QWidget* parent)
    : QWidget(parent)
    , m_authService(auth)
    , m_syncService(sync)
    , m_repository(repository) {
    setObjectName(QStringLiteral("cloudAccount"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_showPanel = new QPushButton(QStringLiteral("Bulut Hesabıyla Giriş"), this);
    m_showPanel->setObjectName(QStringLiteral("showCloudPanel"));
    m_showPanel->setCursor(Qt::PointingHandCursor);
    Style::setRole(m_showPanel, Style::Role::textButton);
    layout->addWidget(m_showPanel, 0, Qt::AlignLeft);
    // Showing the panel only flips m_panelShown; refresh decides what actually appears.
    connect(m_showPanel, &QPushButton::clicked, this, [this] { setPanelShown(true); });

    m_card = new QFrame(this);
    m_card->setObjectName(QStringLiteral("cloudCard"));
    m_card->setAttribute(Qt::WA_StyledBackground);
    Style::setRole(m_card, Style::Role::card);
    auto* card = new QVBoxLayout(m_card);
    card->setContentsMargins(16, 14, 16, 14);
    card->setSpacing(10);
    auto* top = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* heading = textLabel(QStringLiteral("Tessar Bulut Senkronizasyonu (Yönetici Özel)"),
                              Style::Role::heading, m_card);
    heading->setObjectName(QStringLiteral("cardHeading"));
    titles->addWidget(heading);
    // Text is filled in by refresh from the current server address.
    m_bridge = textLabel({}, Style::Role::caption, m_card);
    m_bridge->setObjectName(QStringLiteral("serverCaption"));
    titles->addWidget(m_bridge);
    top->addLayout(titles, 1);
    m_badge = new QLabel(m_card);
    m_badge->setObjectName(QStringLiteral("syncBadge"));
    Style::setRole(m_badge, Style::Role::statusBadge);
    top->addWidget(m_badge, 0, Qt::AlignTop);
    card->addLayout(top);

    // Logged in.
    m_account = new QWidget(m_card);
    auto* account = new QVBoxLayout(m_account);
    account->setContentsMargins(0, 0, 0, 0);
    account->setSpacing(10);
    auto* box = new QFrame(m_account);
    box->setObjectName(QStringLiteral("accountBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    Style::setRole(box, Style::Role::successBox);
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(12, 10, 12, 10);
    auto* who = new QVBoxLayout;
    who->setSpacing(2);
    m_name = textLabel({}, Style::Role::subheading, box);
    m_name->setObjectName(QStringLiteral("accountName"));
    m_accountEmail = textLabel({}, nullptr, box);
    m_accountEmail->setObjectName(QStringLiteral("accountEmail"));
    who->addWidget(m_name);
    who->addWidget(m_accountEmail);
    who->addWidget(textLabel(QStringLiteral("Yönetici Bulut Senkronizasyonu Aktif"),
                             Style::Role::successText, box));
    boxRow->addLayout(who, 1);
    m_logout = new QPushButton(QStringLiteral("Çıkış"), box);
    m_logout->setObjectName(QStringLiteral("logoutButton"));
    m_logout->setCursor(Qt::PointingHandCursor);
    Style::setRole(m_logout, Style::Role::outlineButton);
    boxRow->addWidget(m_logout, 0, Qt::AlignVCenter);
    account->addWidget(box);
    // Why the session may not outlive this run (no credential store); empty otherwise.
    m_credentialNotice = textLabel({}, Style::Role::caption, m_account);
    m_credentialNotice->setObjectName(QStringLiteral("credentialNotice"));
    m_credentialNotice->setWordWrap(true);
    Style::setTone(m_credentialNotice, "warning");
    account->addWidget(m_credentialNotice);
    connect(m_logout, &QPushButton::clicked, this, &SettingsCloudCard::logOut);

    auto* autoRow = new QHBoxLayout;
    auto* autoTexts = new QVBoxLayout;
    autoTexts->setSpacing(2);
    auto* autoTitle =
        textLabel(QStringLiteral("Otomatik Senkronizasyon"), Style::Role::subheading, m_account);
    autoTexts->addWidget(autoTitle);
    m_lastSync = textLabel({}, Style::Role::caption, m_account);
    m_lastSync->setObjectName(QStringLiteral("lastSync"));
    autoTexts->addWidget(m_lastSync);
    autoRow->addLayout(autoTexts, 1);
    m_autoSync = new ToggleSwitch(m_account);
    m_autoSync->setObjectName(QStringLiteral("autoSyncSwitch"));
    // The switch has no text of its own, so it borrows the title for its accessible name.
    m_autoSync->setAccessibleName(autoTitle->text());
    autoRow->addWidget(m_autoSync, 0, Qt::AlignVCenter);
    account->addLayout(autoRow);
    // The service is told only on clicked; refresh mirrors the stored value back with setChecked.
    connect(m_autoSync, &ToggleSwitch::clicked, this,
            [this](bool on) { m_syncService.setAutoSyncEnabled(on); });

    m_sync = new QPushButton(m_account);
    m_sync->setObjectName(QStringLiteral("syncNowButton"));
    m_sync->setCursor(Qt::PointingHandCursor);
    Style::setRole(m_sync, Style::Role::primaryButton);
    // Created without a parent; buttonWithSpinner reparents it into the row.
    m_syncSpinner = new BusySpinner(22);
    account->addWidget(buttonWithSpinner(m_sync, m_syncSpinner, m_account));
    connect(m_sync, &QPushButton::clicked, this, &SettingsCloudCard::syncNow);
    card->addWidget(m_account);

    // Logged out, panel shown.
    m_loginPanel = new QWidget(m_card);
    auto* login = new QVBoxLayout(m_loginPanel);
    login->setContentsMargins(0, 0, 0, 0);
    login->setSpacing(8);
    login->addWidget(
        textLabel(QStringLiteral("Yönetici E-Posta"), Style::Role::caption, m_loginPanel));
    m_email = new QLineEdit(m_loginPanel);
    m_email->setObjectName(QStringLiteral("emailField"));
    m_email->setAccessibleName(QStringLiteral("Yönetici E-Posta"));
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    // Only an account e-mail the user gave is filled in; never a built-in address.
    m_email->setText(auth.email());
    login->addWidget(m_email);
    login->addWidget(
        textLabel(QStringLiteral("Yönetici Şifre"), Style::Role::caption, m_loginPanel));
    m_password = new QLineEdit(m_loginPanel);
    m_password->setObjectName(QStringLiteral("passwordField"));
    m_password->setAccessibleName(QStringLiteral("Yönetici Şifre"));
    m_password->setEchoMode(QLineEdit::Password);
    login->addWidget(m_password);
    // The server address is for those who run their own: out of the way until asked for.
    m_serverToggle = new QPushButton(QStringLiteral("Gelişmiş: sunucu adresi"), m_loginPanel);
    m_serverToggle->setObjectName(QStringLiteral("serverToggle"));
    m_serverToggle->setCursor(Qt::PointingHandCursor);
    m_serverToggle->setCheckable(true);
    Style::setRole(m_serverToggle, Style::Role::textButton);
    login->addWidget(m_serverToggle, 0, Qt::AlignLeft);
    m_serverBox = new QWidget(m_loginPanel);
    auto* serverBox = new QVBoxLayout(m_serverBox);
    serverBox->setContentsMargins(0, 0, 0, 0);
    serverBox->setSpacing(4);
    serverBox->addWidget(
        textLabel(QStringLiteral("Sunucu Adresi (PocketBase)"), Style::Role::caption, m_serverBox));
    m_server = new QLineEdit(m_serverBox);
    m_server->setObjectName(QStringLiteral("serverField"));
    m_server->setAccessibleName(QStringLiteral("Sunucu Adresi"));
    m_server->setPlaceholderText(QStringLiteral("https://pb.ornek.com"));
    m_server->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    serverBox->addWidget(m_server);
    m_serverNote = textLabel({}, Style::Role::caption, m_serverBox);
    m_serverNote->setObjectName(QStringLiteral("serverNote"));
    serverBox->addWidget(m_serverNote);
    m_serverBox->hide();
    login->addWidget(m_serverBox);
    // The toggle's checked state drives the server box directly. applyServerAddress checks the
    // toggle to reopen the box when an address is refused.
    connect(m_serverToggle, &QPushButton::toggled, m_serverBox, &QWidget::setVisible);
    m_connect = new QPushButton(QStringLiteral("YÖNETİCİ OLARAK BAĞLAN"), m_loginPanel);
    m_connect->setObjectName(QStringLiteral("connectButton"));
    m_connect->setCursor(Qt::PointingHandCursor);
    Style::setRole(m_connect, Style::Role::primaryButton);
    m_connectSpinner = new BusySpinner(22);
    login->addWidget(buttonWithSpinner(m_connect, m_connectSpinner, m_loginPanel));
    auto* hide = new QPushButton(QStringLiteral("Paneli Gizle"), m_loginPanel);
    hide->setObjectName(QStringLiteral("hideCloudPanel"));
    hide->setCursor(Qt::PointingHandCursor);
    Style::setRole(hide, Style::Role::textButton);
    login->addWidget(hide, 0, Qt::AlignLeft);
    card->addWidget(m_loginPanel);
    connect(m_connect, &QPushButton::clicked, this, &SettingsCloudCard::logIn);
    connect(m_password, &QLineEdit::returnPressed, this, &SettingsCloudCard::logIn);
    // Enter in the e-mail field moves on to an empty password field, and otherwise submits just
    // like Enter in the password field.
    connect(m_email, &QLineEdit::returnPressed, this, [this] {
        if (m_password->text().isEmpty())
            m_password->setFocus();
        else
            logIn();
    });
    connect(hide, &QPushButton::clicked, this, [this] { setPanelShown(false); });
    layout->addWidget(m_card);

    // Both services' changed signals feed refresh, so logins, logouts and sync progress from
    // anywhere show up here.
    connect(&m_authService, &TessarCloudAuthService::changed, this, &SettingsCloudCard::refresh);
    connect(&m_syncService, &SyncService::changed, this, &SettingsCloudCard::refresh);
    refresh();
}

QString SettingsCloudCard::badgeText() const {
    return m_badge->text();
}

QString SettingsCloudCard::lastSyncText() const {
    return m_lastSync->text();
}

// The e-mail field gets focus only if the login panel really became visible, which it does not
// when already logged in. Hiding returns focus to the show button so keyboard users keep their
// place.
void SettingsCloudCard::setPanelShown(bool shown) {
    m_panelShown = shown;
    refresh();
    if (shown && m_loginPanel->isVisible())
        m_email->setFocus();
    else if (!shown)
        m_showPanel->setFocus();
}

// Visibility follows three cases. Logged in shows the card with the account box. Logged out with
// m_panelShown shows the card with the login panel. Logged out without it shows only the show
// button. For example, loggedIn=false and m_panelShown=true give: show button hidden, card
// visible, account hidden, login panel visible.
void SettingsCloudCard::refresh() {
    const bool loggedIn = m_authService.isLoggedIn();
    m_showPanel->setVisible(!loggedIn && !m_panelShown);
    m_card->setVisible(loggedIn || m_panelShown);
    m_account->setVisible(loggedIn);
    m_loginPanel->setVisible(!loggedIn && m_panelShown);

    // While logged out the badge is forced to idle, whatever the sync service reports.
    const SyncStatus status = loggedIn ? m_syncService.status() : SyncStatus::idle;
    m_badge->setText(badgeWord(status));
    m_badge->setProperty("state", syncStatusName(status));
    Style::setRole(m_badge, Style::Role::statusBadge);

    m_name->setText(m_authService.displayName().isEmpty()
                        ? QStringLiteral("Tessar Bulut Yöneticisi")
                        : m_authService.displayName());
    m_accountEmail->setText(m_authService.email());
    m_bridge->setText(QStringLiteral("Özel Yönetici Köprüsü (") + m_authService.config().serverUrl +
                      QLatin1Char(')'));
    // Overwritten only without focus, so a refresh fired by a service signal does not wipe an
    // address the user is typing.
    if (!m_server->hasFocus())
        m_server->setText(m_authService.config().serverUrl);
    // When the address cannot be changed, the field is read-only and the note says where it was
    // fixed. Otherwise the note explains which addresses are accepted.
    const bool fixed = !m_authService.serverUrlChangeable();
    m_server->setReadOnly(fixed);
    m_serverNote->setText(fixed ? QStringLiteral("KAVREL_CLOUD_URL ortam değişkeniyle belirlendi.")
                                : QStringLiteral("Kendi sunucunuz için: https ile, ya da bu "
                                                 "bilgisayarda http ile. Bağlanırken kaydedilir."));
    m_credentialNotice->setText(m_authService.credentialNotice());
    // Shown only while logged in and only when the service gives a non-empty reason.
    m_credentialNotice->setVisible(loggedIn && !m_authService.credentialNotice().isEmpty());
    m_autoSync->setChecked(m_syncService.autoSyncEnabled());
    // Falls back to the not-synced text when there is no stored time or it fails to parse. The
    // device name is added only when present and non-empty. For example, device "laptop" gives
    // "Son Senkronizasyon: <local time> (laptop)".
    QString last = QStringLiteral("Henüz senkronize edilmedi");
    if (const std::optional<QString> time = m_syncService.lastSyncTime()) {
        if (const std::optional<DateTime> when = DateTime::parse(*time)) {
            last = QStringLiteral("Son Senkronizasyon: ") + PaymentDisplay::localDateTime(*when);
            if (const std::optional<QString> device = m_syncService.lastSyncDevice();
                device && !device->isEmpty())
                last += QStringLiteral(" (") + *device + QLatin1Char(')');
        }
    }
    m_lastSync->setText(last);
    // Uses the raw service status, not the idle-forced one; the sync button sits in the account
    // box, which is visible only when logged in.
    const bool syncing = m_syncService.status() == SyncStatus::syncing;
    m_sync->setText(syncing ? QStringLiteral("SENKRONİZE EDİLİYOR...")
                            : QStringLiteral("ŞİMDİ SENKRONİZE ET"));
    m_sync->setEnabled(!syncing);
    m_syncSpinner->setVisible(syncing);
}

// m_connecting is the re-entrancy guard that logIn checks. While a login is running, the connect
// button is disabled and its spinner is shown.
void SettingsCloudCard::setConnecting(bool connecting) {
    m_connecting = connecting;
    m_connect->setEnabled(!connecting);
    m_connectSpinner->setVisible(connecting);
}

void SettingsCloudCard::reloadRepository() {
    reloadLogged(m_repository);
}

// Returns true without calling the service when the address cannot be changed or equals the
// current one after trimming. A refusal reason from setServerUrl reopens the server box so the
// user sees the field concerned.
bool SettingsCloudCard::applyServerAddress() {
    const QString address = m_server->text().trimmed();
    if (!m_authService.serverUrlChangeable() || address == m_authService.config().serverUrl)
        return true;
    if (const std::optional<QString> refused = m_authService.setServerUrl(address)) {
        m_serverToggle->setChecked(true);
        Snack::show(this, QStringLiteral("Hata: ") + *refused, SnackKind::error);
        return false;
    }
    return true;
}

// The server address is applied before the empty-field check, so a refused address stops the login
// even when a field is also empty.
QCoro::Task<> SettingsCloudCard::logIn() {
    const QString email = m_email->text().trimmed();
    const QString password = m_password->text();
    if (m_connecting)
        co_return;
    if (!applyServerAddress())
        co_return;
    if (email.isEmpty() || password.isEmpty()) {
        // Enter with a field left empty: say what is missing instead of doing nothing.
        Snack::show(this, QStringLiteral("E-posta ve şifre girin."), SnackKind::warning);
        (email.isEmpty() ? m_email : m_password)->setFocus();
        co_return;
    }
    // self and the two service references are taken before the first co_await. After a suspension,
    // the coroutine reaches the services through these locals rather than through this, and self
    // tells whether the card still exists.
    QPointer<SettingsCloudCard> self(this);
    setConnecting(true);
    TessarCloudAuthService& auth = m_authService;
    SyncService& sync = m_syncService;
    std::optional<QString> failure;
    bool synced = false;
    try {
        // The first sync runs only after a login that returned no failure. An exception from
        // either await becomes the failure text.
        failure = co_await auth.login(email, password);
        if (!failure)
            synced = co_await sync.syncData();
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    // If the card was destroyed during the awaits, nothing else runs, including setConnecting,
    // whose widgets are gone.
    if (!self)
        co_return;
    setConnecting(false);
    if (failure) {
        Snack::show(this, QStringLiteral("Hata: ") + *failure, SnackKind::error);
        co_return;
    }
    // Cleared only on success, so a failed attempt can be retried without retyping the password.
    m_password->clear();
    // The repository reloads only after a successful sync. A login whose sync returned false still
    // reports success, with the still-syncing message.
    if (synced)
        reloadRepository();
    Snack::show(this,
                synced ? QStringLiteral("Yönetici girişi yapıldı ve Android/Windows verileri "
                                        "başarıyla eşitlendi!")
                       : QStringLiteral("Yönetici girişi başarılı, bulut eşitleniyor."),
                SnackKind::success);
}

QCoro::Task<> SettingsCloudCard::logOut() {
    // Guards the message below: the card may be destroyed while logout is awaited.
    QPointer<SettingsCloudCard> self(this);
    co_await m_authService.logout();
    if (!self)
        co_return;
    Snack::show(this, QStringLiteral("Tessar Bulut oturumu kapatıldı."));
}

QCoro::Task<> SettingsCloudCard::syncNow() {
    // A second click while a sync is running returns at once; refresh also disables the button in
    // that state.
    if (m_syncService.status() == SyncStatus::syncing)
        co_return;
    QPointer<SettingsCloudCard> self(this);
    SyncService& sync = m_syncService;
    const bool synced = co_await sync.syncData();
    if (!self)
        co_return;
    if (synced) {
        reloadRepository();
        Snack::show(this, QStringLiteral("Veriler bulut ile başarıyla senkronize edildi!"),
                    SnackKind::success);
        co_return;
    }
    // An absent or empty error message falls back to a generic failure text.
    const QString message = sync.errorMessage().value_or(QString());
    Snack::show(this, message.isEmpty() ? QStringLiteral("Senkronizasyon başarısız") : message,
                SnackKind::error);
}
