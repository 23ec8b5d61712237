/*
 * Creates the application's filled and flat buttons and a two-button confirmation dialog. The
 * dialog deletes itself on close. It emits confirmed before accepting, and the tone of the confirm
 * button decides which button Enter presses.
 */
#include "ui/widgets/action_confirm_dialog.h"

#include "ui/style/theme_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The tone is passed on to Style::setTone and picks the button's colour role, as in "success" or
// "danger".
QPushButton* makeFilledButton(const QString& text, const char* tone, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    Style::setRole(button, Style::Role::filledButton);
    Style::setTone(button, tone);
    return button;
}

QPushButton* makeFlatButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    Style::setRole(button, Style::Role::textButton);
    return button;
}

ActionConfirmDialog::ActionConfirmDialog(const QString& title, const QString& text,
                                         const QString& cancelText, const QString& confirmText,
                                         const char* confirmTone, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    // Deletes itself on close, so callers must not keep a plain pointer to it after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(360);
    setMaximumWidth(480);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(14);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("dialogTitle"));
    Style::setRole(m_title, Style::Role::title);
    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("dialogText"));
    m_text->setWordWrap(true);
    layout->addWidget(m_title);
    layout->addWidget(m_text);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = makeFlatButton(cancelText, this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_confirm = makeFilledButton(confirmText, confirmTone, this);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    // Enter never destroys: a destructive question defaults to cancelling.
    const bool destructive =
        qstrcmp(confirmTone, "danger") == 0 || qstrcmp(confirmTone, "warning") == 0;
    (destructive ? m_cancel : m_confirm)->setDefault(true);
    (destructive ? m_cancel : m_confirm)->setFocus();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // confirmed is emitted before accept(), so receivers run while the dialog still exists and
    // before finished fires.
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        Q_EMIT confirmed();
        accept();
    });
}

QString ActionConfirmDialog::title() const {
    // Reads the label, so it returns the title given to the constructor.
    return m_title->text();
}

QString ActionConfirmDialog::text() const {
    return m_text->text();
}
