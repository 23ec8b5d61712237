/*
 * Builds the three modal PIN dialogs from shared helpers (a titled frame, a masked field of at
 * most four characters, a caption, and a cancel/confirm row) and runs each dialog's action against
 * AuthService. Each action returns early and leaves the dialog open when the input is rejected or
 * the service call fails, showing an error snack on the dialog itself where there is a message. On
 * success it may show a message on the parent screen and then accepts. Cancel only rejects.
 */
#include "ui/lock/pin_dialogs.h"

#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "services/auth_service.h"
#include "ui/style/snack.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/dialog_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// Gives a masked field that holds at most four characters. The input-method hints only ask
// on-screen keyboards for digits and hidden text and reject nothing, so each dialog still checks
// the text with isValidPin or AuthService before acting. The label serves as both placeholder and
// accessible name.
QLineEdit* makePinField(const QString& label, const char* name, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setEchoMode(QLineEdit::Password);
    field->setMaxLength(4);
    field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhHiddenText | Qt::ImhSensitiveData);
    field->setPlaceholderText(label);
    field->setAccessibleName(label);
    return field;
}

// Names the dialog, makes it modal and returns the content layout that dialogFrame builds around
// the title; callers add their rows to that layout.
QVBoxLayout* frame(QDialog* dialog, const QString& title, const char* name) {
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setModal(true);
    return dialogFrame(dialog, title, 10);
}

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    Style::setRole(label, Style::Role::caption);
    return label;
}

// Cancel and confirm at the bottom right; Enter confirms.
QPushButton* addButtons(QDialog* dialog, QVBoxLayout* layout, const QString& confirmText,
                        const char* confirmRole) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("İptal"), dialog);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    Style::setRole(cancel, Style::Role::textButton);
    auto* confirm = new QPushButton(confirmText, dialog);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    Style::setRole(confirm, confirmRole);
    // Auto-default is off on both buttons so that focus on cancel does not let it take Enter; only
    // confirm is made the default below, so Enter in a PIN field presses confirm.
    for (QPushButton* button : {cancel, confirm}) {
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        Snack::keepClear(button);
        row->addWidget(button);
    }
    confirm->setDefault(true);
    layout->addSpacing(6);
    layout->addLayout(row);
    // Only cancel is wired here; the caller connects the returned confirm button to its own
    // action, which decides whether to accept.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return confirm;
}

// The parent screen when there is one, so that the message stays after the dialog closed.
QWidget* messageTarget(QDialog* dialog) {
    return dialog->parentWidget() ? dialog->parentWidget() : dialog;
}

} // namespace

namespace PinDialogs {

bool isValidPin(const QString& pin) {
    // Anchored at both ends and compiled once: "1234" matches, while "123", "12345", "12a4" and "
    // 1234" do not; [0-9] accepts ASCII digits only.
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    return fourDigits.match(pin).hasMatch();
}

} // namespace PinDialogs

SetPinDialog::SetPinDialog(AuthService& auth, QWidget* parent)
    : QDialog(parent)
    , m_auth(auth) {
    QVBoxLayout* layout =
        frame(this, QStringLiteral("4 Haneli PIN Kodu Belirleyin"), "setPinDialog");
    layout->addWidget(caption(QStringLiteral("PIN Kodu"), this));
    m_pin = makePinField(QStringLiteral("PIN Kodu"), "pinField", this);
    layout->addWidget(m_pin);
    QPushButton* save =
        addButtons(this, layout, QStringLiteral("Kaydet"), Style::Role::primaryButton);
    connect(save, &QPushButton::clicked, this, &SetPinDialog::save);
    m_pin->setFocus();
}

void SetPinDialog::save() {
    const QString pin = m_pin->text();
    // An invalid PIN returns silently, so the dialog stays open with the text still in the field.
    if (!PinDialogs::isValidPin(pin))
        return;
    // setPinCode reports failure by throwing; the error is logged and shown on the dialog, which
    // stays open, and accept runs only when the call returned normally.
    try {
        m_auth.setPinCode(pin);
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("PIN save error"), errorText(error));
        Snack::show(this, QStringLiteral("PIN kaydedilemedi: ") + errorText(error),
                    SnackKind::error);
        return;
    }
    accept();
}

ChangePinDialog::ChangePinDialog(AuthService& auth, QWidget* parent)
    : QDialog(parent)
    , m_auth(auth) {
    QVBoxLayout* layout = frame(this, QStringLiteral("PIN Kodunu Değiştir"), "changePinDialog");
    layout->addWidget(caption(QStringLiteral("Eski PIN Kodu"), this));
    m_old = makePinField(QStringLiteral("Eski PIN Kodu"), "oldPinField", this);
    layout->addWidget(m_old);
    layout->addWidget(caption(QStringLiteral("Yeni PIN Kodu"), this));
    m_new = makePinField(QStringLiteral("Yeni PIN Kodu"), "newPinField", this);
    layout->addWidget(m_new);
    QPushButton* change =
        addButtons(this, layout, QStringLiteral("Değiştir"), Style::Role::primaryButton);
    connect(change, &QPushButton::clicked, this, &ChangePinDialog::change);
    m_old->setFocus();
}

void ChangePinDialog::change() {
    const QString newPin = m_new->text();
    // Only the new PIN's format is checked here; the old PIN goes to changePinCode exactly as
    // typed, and that call decides whether it matches.
    if (!PinDialogs::isValidPin(newPin))
        return;
    if (!m_auth.changePinCode(m_old->text(), newPin)) {
        Snack::show(this, QStringLiteral("Eski PIN yanlış!"), SnackKind::error);
        return;
    }
    // The success message goes to the parent screen because accept closes this dialog right after.
    Snack::show(messageTarget(this), QStringLiteral("PIN başarıyla değiştirildi."));
    accept();
}

ConfirmPinDialog::ConfirmPinDialog(AuthService& auth, QWidget* parent)
    : QDialog(parent)
    , m_auth(auth) {
    QVBoxLayout* layout =
        frame(this, QStringLiteral("Mevcut PIN Kodunuzu Girin"), "confirmPinDialog");
    auto* text = new QLabel(QStringLiteral("Güvenlik kilidini kapatmak veya sıfırlamak için "
                                           "lütfen mevcut PIN kodunuzu doğrulayın:"),
                            this);
    text->setWordWrap(true);
    layout->addWidget(text);
    m_pin = makePinField(QStringLiteral("Mevcut 4 Haneli PIN"), "pinField", this);
    layout->addWidget(m_pin);
    m_confirm =
        addButtons(this, layout, QStringLiteral("Doğrula ve Kapat"), Style::Role::dangerButton);
    connect(m_confirm, &QPushButton::clicked, this, &ConfirmPinDialog::confirm);
    m_pin->setFocus();
}

void ConfirmPinDialog::confirm() {
    // Surrounding spaces are trimmed, unlike in the other two dialogs, and the format is not
    // checked here, so verifyPinCode alone decides.
    if (!m_auth.verifyPinCode(m_pin->text().trimmed())) {
        Snack::show(this, QStringLiteral("Hatalı PIN kodu! Güvenlik kilidi kapatılamaz."),
                    SnackKind::error);
        return;
    }
    // Security is turned off before the success message and accept, so the lock is already off by
    // the time accepted is emitted.
    m_auth.disableSecurity();
    Snack::show(messageTarget(this),
                QStringLiteral("Güvenlik kilidi başarıyla devre dışı bırakıldı."),
                SnackKind::success);
    accept();
}
