/*
 * Builds the PIN lock card and mirrors AuthService's settings: the lock switch, and under it the
 * change and reset buttons, the biometric switch and the lock delay list, shown only while the
 * lock is on. reload is the single read of the stored settings. It runs at construction, after
 * every direct change and when any PIN dialog finishes. Turning the lock on or off never writes
 * directly: the switch is put back, a PIN dialog opens, and the dialog's outcome appears through
 * reload.
 */
#include "ui/settings/settings_security_card.h"

#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "services/auth_service.h"
#include "ui/lock/pin_dialogs.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/form_widgets.h"
#include "ui/widgets/page_parts.h"
#include "ui/widgets/toggle_switch.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SettingsSecurityCard::SettingsSecurityCard(AuthService& auth, QWidget* parent)
    : QFrame(parent)
    , m_auth(auth) {
    setObjectName(QStringLiteral("securityCard"));
    setAttribute(Qt::WA_StyledBackground);
    Style::setRole(this, Style::Role::card);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);
    auto* heading = new QLabel(QStringLiteral("Güvenlik ve Giriş Kilidi"), this);
    heading->setObjectName(QStringLiteral("cardHeading"));
    Style::setRole(heading, Style::Role::heading);
    layout->addWidget(heading);

    m_lock = new SwitchRow(QStringLiteral("PIN Kodu İle Koruma"),
                           QStringLiteral("Uygulama açılışında PIN sorulur"), this);
    m_lock->setObjectName(QStringLiteral("lockSwitch"));
    layout->addWidget(m_lock);
    // on is the state the user asked for. On opens SetPinDialog; off asks for the current PIN
    // through ConfirmPinDialog, the same dialog the reset button opens.
    connect(m_lock, &SwitchRow::toggled, this, [this](bool on) {
        // The switch shows the stored state; the dialog decides whether it changes.
        m_lock->setChecked(!on);
        if (on)
            openSetPin();
        else
            openConfirmPin();
    });

    m_lockOptions = new QWidget(this);
    auto* options = new QVBoxLayout(m_lockOptions);
    options->setContentsMargins(0, 0, 0, 0);
    options->setSpacing(10);
    auto* buttons = new QHBoxLayout;
    m_change = new QPushButton(QStringLiteral("PIN Değiştir"), m_lockOptions);
    m_change->setObjectName(QStringLiteral("changePinButton"));
    m_reset = new QPushButton(QStringLiteral("PIN Sıfırla"), m_lockOptions);
    m_reset->setObjectName(QStringLiteral("resetPinButton"));
    for (QPushButton* button : {m_change, m_reset}) {
        button->setCursor(Qt::PointingHandCursor);
        Style::setRole(button, Style::Role::outlineButton);
        buttons->addWidget(button, 1);
    }
    options->addLayout(buttons);
    connect(m_change, &QPushButton::clicked, this, &SettingsSecurityCard::openChangePin);
    connect(m_reset, &QPushButton::clicked, this, &SettingsSecurityCard::openConfirmPin);

    // A non-empty note means biometrics are unavailable; it replaces the switch's usual
    // description.
    const QString biometricNote = m_auth.biometricUnavailableNote();
    m_biometric =
        new SwitchRow(QStringLiteral("Biyometrik Kilit (Parmak İzi / Windows Hello)"),
                      biometricNote.isEmpty()
                          ? QStringLiteral("Parmak izi okuyucusu veya Windows Hello ile açılış")
                          : biometricNote,
                      m_lockOptions);
    m_biometric->setObjectName(QStringLiteral("biometricSwitch"));
    // A build without the facility cannot turn it on.
    m_biometric->setEnabled(biometricNote.isEmpty());
    options->addWidget(m_biometric);
    connect(m_biometric, &SwitchRow::toggled, this, [this](bool on) {
        // Writes at once, then reload shows what AuthService actually stored.
        m_auth.setBiometricEnabled(on);
        reload();
    });

    auto* delayLabel =
        new QLabel(QStringLiteral("Otomatik Kilitlenme Süresi (Arka Plana Alınınca)"), this);
    delayLabel->setWordWrap(true);
    Style::setRole(delayLabel, Style::Role::subheading);
    options->addWidget(delayLabel);
    m_delay = new QComboBox(m_lockOptions);
    m_delay->setObjectName(QStringLiteral("lockDelay"));
    m_delay->setAccessibleName(delayLabel->text());
    PageParts::keepWheelForPage(m_delay);
    // Each item keeps its minutes as item data, which reload looks up with findData.
    for (const auto& [minutes, label] : lockDelays())
        m_delay->addItem(label, minutes);
    delayLabel->setBuddy(m_delay);
    options->addWidget(m_delay);
    // activated fires only on a user choice, not on setCurrentIndex, so reload's update does not
    // loop back into a write.
    connect(m_delay, &QComboBox::activated, this, [this](int index) {
        m_auth.setLockTimeoutMinutes(m_delay->itemData(index).toInt());
        reload();
    });
    layout->addWidget(m_lockOptions);
    reload();
}

// Function-local static, built once on first use and shared by every card. -1 is the never-lock
// entry and 0 the lock-at-once entry, as their labels say.
const QList<QPair<int, QString>>& SettingsSecurityCard::lockDelays() {
    static const QList<QPair<int, QString>> delays{
        {0, QStringLiteral("⚡ Hemen Kilitle")},
        {1, QStringLiteral("⏱️ 1 Dakika Sonra")},
        {3, QStringLiteral("⏱️ 3 Dakika Sonra")},
        {5, QStringLiteral("⏱️ 5 Dakika Sonra")},
        {10, QStringLiteral("⏱️ 10 Dakika Sonra")},
        {15, QStringLiteral("⏱️ 15 Dakika Sonra")},
        {-1, QStringLiteral("🔓 Hiç Kilitleme")},
    };
    return delays;
}

// A read error is logged, and any value not yet read keeps its default: lock off, biometric off,
// delay 0. A stored delay missing from lockDelays makes findData return -1, which leaves the list
// with no selection.
void SettingsSecurityCard::reload() {
    bool lockOn = false;
    bool biometric = false;
    int delay = 0;
    try {
        lockOn = m_auth.isSecurityRequired();
        biometric = m_auth.isBiometricEnabled();
        delay = m_auth.getLockTimeoutMinutes();
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("AuthService read error"), errorText(error));
    }
    m_lock->setChecked(lockOn);
    m_lockOptions->setVisible(lockOn);
    m_biometric->setChecked(biometric);
    m_delay->setCurrentIndex(m_delay->findData(delay));
}

// isHidden rather than isVisible, so the answer reflects the lock state even while the card itself
// is not on screen.
bool SettingsSecurityCard::lockOptionsShown() const {
    return !m_lockOptions->isHidden();
}

// Each dialog deletes itself on close and opens window-modal without blocking. The returned
// pointer is valid only until the dialog closes.
QDialog* SettingsSecurityCard::openSetPin() {
    auto* dialog = new SetPinDialog(m_auth, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, &SettingsSecurityCard::reload);
    dialog->open();
    return dialog;
}

QDialog* SettingsSecurityCard::openChangePin() {
    auto* dialog = new ChangePinDialog(m_auth, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, &SettingsSecurityCard::reload);
    dialog->open();
    return dialog;
}

QDialog* SettingsSecurityCard::openConfirmPin() {
    auto* dialog = new ConfirmPinDialog(m_auth, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, &SettingsSecurityCard::reload);
    dialog->open();
    return dialog;
}
