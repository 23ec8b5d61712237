#include "ui/widgets/confirm_dialog.h"

#include "ui/style/theme_style.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

std::optional<bool> g_nextAnswer;

} // namespace

namespace ConfirmDialog {

void setNextAnswer(std::optional<bool> answer) {
    g_nextAnswer = answer;
}

bool ask(QWidget* parent, const Texts& texts) {
    if (g_nextAnswer) {
        const bool answer = *g_nextAnswer;
        g_nextAnswer.reset();
        return answer;
    }
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("confirmDialog"));
    dialog.setWindowTitle(texts.title);
    dialog.setMinimumWidth(380);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(14);
    auto* title = new QLabel(texts.title, &dialog);
    Style::setRole(title, Style::Role::heading);
    title->setWordWrap(true);
    layout->addWidget(title);
    auto* message = new QLabel(texts.message, &dialog);
    message->setWordWrap(true);
    layout->addWidget(message);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(texts.cancelText, &dialog);
    Style::setRole(cancel, Style::Role::textButton);
    auto* confirm = new QPushButton(texts.confirmText, &dialog);
    Style::setRole(confirm,
                   texts.destructive ? Style::Role::dangerButton : Style::Role::primaryButton);
    // Enter must not answer yes to a destructive question.
    (texts.destructive ? cancel : confirm)->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(confirm, &QPushButton::clicked, &dialog, &QDialog::accept);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace ConfirmDialog
