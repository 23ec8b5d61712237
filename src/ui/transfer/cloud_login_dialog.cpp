/*
 * Shows a window-modal dialog that takes an admin e-mail and password, signs in through the auth
 * service, then runs a data sync and reloads the payment repository. While the login coroutine
 * runs, setBusy locks the fields and buttons, blocks reject and animates a spinner on the login
 * button from a 50 ms timer. Messages go to the parent screen as snacks. The dialog deletes itself
 * on close, so logIn keeps a QPointer to itself and local references to the services and checks
 * the pointer after each wait.
 */
#include "ui/transfer/cloud_login_dialog.h"

#include "core/utils/errors.h"
#include "data/repositories/payment_repository.h"
#include "services/sync_service.h"
#include "services/tessar_cloud_auth_service.h"
#include "ui/repository_reload.h"
#include "ui/style/colors.h"
#include "ui/style/icons.h"
#include "ui/style/snack.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/action_confirm_dialog.h"
#include "ui/widgets/form_widgets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace {

// The login button's icon size, used for both the check icon and every spinner frame.
constexpr int kIconPx = 18;

// The amber note over the fields; readable on light and dark backgrounds.
QFrame* amberNote(QWidget* parent) {
    // Both the frame and the lock glyph get the amber tone; the text takes the remaining width
    // with stretch 1.
    auto* note = new QFrame(parent);
    note->setObjectName(QStringLiteral("amberNote"));
    Style::setRole(note, Style::Role::noticeBox);
    Style::setTone(note, "amber");
    auto* layout = new QHBoxLayout(note);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(10);
    auto* lock = new QLabel(note);
    Icons::setGlyph(lock, QStringLiteral("lock"), 20);
    Style::setTone(lock, "amber");
    layout->addWidget(lock, 0, Qt::AlignTop);
    auto* text = new QLabel(
        QStringLiteral("Android ve Windows arasındaki ödemelerinizin anında eşitlenmesi için "
                       "yönetici hesabınızla oturum açınız. Bu bağlantı yalnızca geliştiriciye / "
                       "size özeldir."),
        note);
    text->setObjectName(QStringLiteral("amberNoteText"));
    text->setWordWrap(true);
    Style::setRole(text, Style::Role::smallText);
    layout->addWidget(text, 1);
    return note;
}

} // namespace

// The e-mail field is prefilled from the auth service, and when it is not empty the password field
// takes focus.
CloudLoginDialog::CloudLoginDialog(TessarCloudAuthService& auth, SyncService& sync,
                                   PaymentRepository& repository, QWidget* parent)
    : QDialog(parent)
    , m_auth(auth)
    , m_sync(sync)
    , m_repository(repository) {
    const QString title = QStringLiteral("Bulut Senkronizasyonu");
    setObjectName(QStringLiteral("cloudLoginDialog"));
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    // With this attribute, accept or reject deletes the dialog, which is why logIn guards its own
    // pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(420);
    setMaximumWidth(520);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    layout->addLayout(FormWidgets::dialogTitleRow(this, QStringLiteral("cloud_sync"), title));
    layout->addWidget(amberNote(this));

    m_email = new QLineEdit(this);
    m_email->setObjectName(QStringLiteral("emailField"));
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_email->setText(auth.email());
    layout->addWidget(FormWidgets::labelled(QStringLiteral("Yönetici E-Posta"), m_email, this));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("passwordField"));
    m_password->setEchoMode(QLineEdit::Password);
    layout->addWidget(FormWidgets::labelled(QStringLiteral("Yönetici Şifre"), m_password, this));

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 6, 0, 0);
    buttons->addStretch(1);
    m_cancel = makeFlatButton(QStringLiteral("Vazgeç"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    // Auto-default is off, so Enter goes to the default login button rather than to cancel.
    m_cancel->setAutoDefault(false);
    m_login = makeFilledButton(QStringLiteral("GİRİŞ YAP VE EŞİTLE"), "primary", this);
    m_login->setObjectName(QStringLiteral("loginButton"));
    m_login->setIcon(Icons::icon(QStringLiteral("check"), AppColors::onFill));
    m_login->setIconSize(QSize(kIconPx, kIconPx));
    m_login->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_login);
    layout->addLayout(buttons);

    // Each frame advances the spinner 30 degrees, so a full turn takes 12 frames, or 600 ms at
    // this interval.
    m_spinnerTimer.setInterval(50);
    connect(&m_spinnerTimer, &QTimer::timeout, this, &CloudLoginDialog::drawSpinnerFrame);
    connect(m_cancel, &QPushButton::clicked, this, &CloudLoginDialog::reject);
    // Connected through a lambda; the slot ignores the task that logIn returns.
    connect(m_login, &QPushButton::clicked, this, [this] { logIn(); });
    if (!m_email->text().isEmpty())
        m_password->setFocus();
}

CloudLoginDialog* CloudLoginDialog::showCloudLoginDialog(QWidget* context,
                                                         TessarCloudAuthService& auth,
                                                         SyncService& sync,
                                                         PaymentRepository& repository) {
    auto* dialog = new CloudLoginDialog(auth, sync, repository, context);
    dialog->open();
    return dialog;
}

// Both Escape and the cancel button land here; while busy they are ignored, so the dialog stays
// open until the login ends.
void CloudLoginDialog::reject() {
    if (!m_busy)
        QDialog::reject();
}

void CloudLoginDialog::setBusy(bool busy) {
    m_busy = busy;
    m_cancel->setEnabled(!busy);
    m_login->setEnabled(!busy);
    m_email->setReadOnly(busy);
    m_password->setReadOnly(busy);
    if (busy) {
        // Resetting the angle starts each busy spell at the same frame, and the first frame is
        // drawn at once instead of after 50 ms.
        m_spinnerAngle = 0;
        drawSpinnerFrame();
        m_spinnerTimer.start();
    } else {
        m_spinnerTimer.stop();
        // The timer has stopped, so the check icon set here is not overwritten by a late frame.
        m_login->setIcon(Icons::icon(QStringLiteral("check"), AppColors::onFill));
    }
}

void CloudLoginDialog::drawSpinnerFrame() {
    m_login->setIcon(
        Icons::spinner(m_spinnerAngle, kIconPx, m_login->devicePixelRatioF(), AppColors::onFill));
    // Wraps at 360: from 330 the next angle is 0.
    m_spinnerAngle = (m_spinnerAngle + 30) % 360;
}

void CloudLoginDialog::showMessage(const QString& text, bool failure) {
    // On the main screen, where the other messages of the program appear.
    QWidget* context = parentWidget() ? parentWidget() : this;
    Snack::show(context, text, failure ? SnackKind::error : SnackKind::neutral);
}

QCoro::Task<> CloudLoginDialog::logIn() {
    // A second call while one is running returns at once.
    if (m_busy)
        co_return;
    const QString email = m_email->text().trimmed();
    // The e-mail is trimmed but the password is taken exactly as typed.
    const QString password = m_password->text();
    if (email.isEmpty() || password.isEmpty()) {
        showMessage(QStringLiteral("Lütfen e-posta ve şifrenizi girin."), false);
        co_return;
    }

    // The dialog may be gone after any wait (its main screen closed); only these survive it.
    QPointer<CloudLoginDialog> self(this);
    QPointer<QWidget> screen(parentWidget());
    TessarCloudAuthService& auth = m_auth;
    SyncService& sync = m_sync;
    PaymentRepository& repository = m_repository;

    setBusy(true);
    std::optional<QString> failure;
    bool synced = false;
    try {
        // login resolves to a failure text or to nothing on success, and the sync runs only after
        // a successful login.
        failure = co_await auth.login(email, password);
        if (!failure)
            synced = co_await sync.syncData();
    } catch (const std::exception& error) {
        failure = errorText(error);
    } catch (...) {
        failure = QStringLiteral("Bilinmeyen hata");
    }

    if (failure) {
        // When the dialog is gone, the failure is shown nowhere.
        if (!self)
            co_return;
        self->setBusy(false);
        self->showMessage(QStringLiteral("Giriş başarısız: ") + *failure, true);
        co_return;
    }

    // accept closes and deletes the dialog, so no member is touched after this block.
    if (self) {
        self->setBusy(false);
        self->accept();
    }
    // Reloaded after every successful login, even when the dialog or screen has gone or the sync
    // returned false.
    reloadLogged(repository);
    // A credential notice takes the place of the success message.
    if (screen && !auth.credentialNotice().isEmpty()) {
        // Without a credential store the session ends with this run; the user must know.
        Snack::show(screen, auth.credentialNotice(), SnackKind::warning);
    } else if (screen) {
        // A login whose sync returned false still counts as successful; the message then says
        // syncing is under way.
        Snack::show(screen,
                    synced ? QStringLiteral(
                                 "Tebrikler! Android verileriniz Windows ile başarıyla eşitlendi.")
                           : QStringLiteral("Giriş başarılı, veriler eşitleniyor..."),
                    SnackKind::success);
    }
}
