/*
 * Shows the licence agreement once and keeps it open until the user ticks the box and presses the
 * accept button. checkAndShow reads the accepted flag from the SettingsStore and, when it is
 * unset, opens a self-deleting dialog over the context's window. acceptAgreement writes the flag
 * back. m_accepted is the one state the closing paths share: reject and closeEvent let the dialog
 * close only after acceptAgreement has set it, and Escape is swallowed outright.
 */
#include "ui/widgets/eula_dialog.h"

#include "core/config/setting_keys.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/settings_store.h"
#include "ui/style/icons.h"
#include "ui/style/theme_style.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// The agreement body as UTF-8 HTML, converted with fromUtf8 when it is put into the text browser.
const char kShortAgreement[] = R"HTML(
<p><b>KAVREL - KULLANICI LİSANS VE HİZMET SÖZLEŞMESİ</b></p>
<p><b>1. KULLANIM ŞARTLARI:</b> Bu program, kişisel ve kurumsal bütçelerin, borçların ve
taksitlerin takibi için geliştirilmiş profesyonel bir yazılımdır. Programın tüm hakları
geliştiricisine aittir.</p>
<p><b>2. VERİ GİZLİLİĞİ VE YEREL DEPOLAMA:</b> Girdiğiniz veriler, taksitler ve notlar yalnızca
cihazınızda saklanır. Verilerinizin kopyasını uygulama içi yedekleme ("Yedek Al",
"Google Drive / Yerel Yedekleme") ile düzenli olarak almak sizin sorumluluğunuzdadır.</p>
<p><b>3. TERSİNE MÜHENDİSLİK YASAĞI:</b> Programın kodunu çözmek, tersine mühendislik uygulamak,
değiştirmek veya güvenlik mekanizmalarına müdahale etmek yasaktır.</p>
<p><b>4. KABUL VE YÜRÜRLÜK:</b> Uygulamayı kullanmaya devam ederek yukarıda özetlenen kullanım
şartlarını, gizlilik politikasını ve veri sorumluluklarını eksiksiz kabul etmiş sayılırsınız.</p>
)HTML";

} // namespace

EulaDialog* EulaDialog::checkAndShow(QWidget* context, SettingsStore& settings) {
    bool accepted = false;
    // A read failure is logged and leaves accepted false, so the dialog is shown rather than
    // skipped.
    try {
        accepted = settings.value(SettingKeys::eulaAccepted);
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("EulaDialog read error"), QString::fromUtf8(error.what()));
    }
    // Without a context there is no window to open over, so nothing is shown and null is returned,
    // the same as when the agreement was already accepted.
    if (accepted || !context)
        return nullptr;
    // Parented to the context's top-level window. WA_DeleteOnClose frees it once it closes, and
    // open() returns immediately instead of running a local event loop as exec() would.
    auto* dialog = new EulaDialog(settings, context->window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

EulaDialog::EulaDialog(SettingsStore& settings, QWidget* parent)
    : QDialog(parent)
    , m_settings(settings) {
    setObjectName(QStringLiteral("eulaDialog"));
    setWindowTitle(QStringLiteral("Kullanıcı Sözleşmesi ve Gizlilik"));
    // No close button in the title bar: the only way out is accepting.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setFixedWidth(500);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(14);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    auto* gavel = Icons::label(QStringLiteral("gavel"), 26, this);
    Style::setRole(gavel, Style::Role::accent);
    auto* title = new QLabel(QStringLiteral("Kullanıcı Sözleşmesi ve Gizlilik"), this);
    Style::setRole(title, Style::Role::heading);
    titleRow->addWidget(gavel);
    titleRow->addWidget(title, 1);
    layout->addLayout(titleRow);

    auto* text = new QTextBrowser(this);
    text->setObjectName(QStringLiteral("eulaText"));
    text->setHtml(QString::fromUtf8(kShortAgreement));
    text->setFixedHeight(240);
    text->setOpenLinks(false);
    text->setAccessibleName(QStringLiteral("Sözleşme metni"));
    layout->addWidget(text);

    m_check = new QCheckBox(
        QStringLiteral("Kullanıcı sözleşmesini ve şartları okudum, kabul ediyorum."), this);
    m_check->setObjectName(QStringLiteral("eulaCheck"));
    layout->addWidget(m_check);

    m_accept = new QPushButton(QStringLiteral("KABUL EDİYORUM VE BAŞLA"), this);
    m_accept->setObjectName(QStringLiteral("eulaAccept"));
    // Disabled until the box is ticked; the toggled connection below also disables it again if the
    // box is unticked.
    m_accept->setEnabled(false);
    m_accept->setMinimumHeight(44);
    // Enter accepts once the box is ticked (a disabled default button ignores it).
    m_accept->setAutoDefault(false);
    m_accept->setDefault(true);
    // The agreement's button is blue whatever the accent colour.
    Style::setRole(m_accept, Style::Role::agreementButton);
    layout->addWidget(m_accept);

    connect(m_check, &QCheckBox::toggled, m_accept, &QPushButton::setEnabled);
    connect(m_accept, &QPushButton::clicked, this, &EulaDialog::acceptAgreement);
}

void EulaDialog::acceptAgreement() {
    // Returns without storing anything or closing while the box is unticked.
    if (!m_check->isChecked())
        return;
    try {
        m_settings.set(SettingKeys::eulaAccepted, true);
    } catch (const std::exception& error) {
        // Not stored: the dialog comes back next start, but this run goes on.
        logDiagnostic(QStringLiteral("EulaDialog save error"), QString::fromUtf8(error.what()));
    }
    // Set before accept() so that the reject and closeEvent overrides, which key on it, no longer
    // keep the dialog from closing.
    m_accepted = true;
    accept();
}

void EulaDialog::reject() {
    // Escape and the window manager's close land here; only acceptance closes the dialog.
    if (m_accepted)
        QDialog::reject();
}

void EulaDialog::closeEvent(QCloseEvent* event) {
    // Until acceptance the close request is ignored, which keeps the window open.
    if (m_accepted)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void EulaDialog::keyPressEvent(QKeyEvent* event) {
    // Escape is consumed here so QDialog's own key handling never sees it; every other key, Enter
    // included, goes on to the default-button handling.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
