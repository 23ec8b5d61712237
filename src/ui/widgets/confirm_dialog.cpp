#include "ui/widgets/confirm_dialog.h"

#include "ui/widgets/action_confirm_dialog.h"

#include <QTimer>

#include <QCoroSignal>

namespace {

std::optional<bool> g_nextAnswer;

std::optional<bool> takeNextAnswer() {
    std::optional<bool> answer = g_nextAnswer;
    g_nextAnswer.reset();
    return answer;
}

ActionConfirmDialog* makeDialog(QWidget* parent, const ConfirmDialog::Texts& texts) {
    auto* dialog =
        new ActionConfirmDialog(texts.title, texts.message, texts.cancelText, texts.confirmText,
                                texts.destructive ? "danger" : "primary", parent);
    dialog->setObjectName(QStringLiteral("confirmDialog"));
    return dialog;
}

} // namespace

namespace ConfirmDialog {

void setNextAnswer(std::optional<bool> answer) {
    g_nextAnswer = answer;
}

bool ask(QWidget* parent, const Texts& texts) {
    if (const std::optional<bool> answer = takeNextAnswer())
        return *answer;
    ActionConfirmDialog* dialog = makeDialog(parent, texts);
    dialog->setWindowModality(Qt::ApplicationModal);
    // exec() deletes the dialog (it deletes itself on close) and returns its result.
    return dialog->exec() == QDialog::Accepted;
}

QCoro::Task<bool> confirm(QWidget* parent, Texts texts, QString objectName) {
    if (const std::optional<bool> answer = takeNextAnswer())
        co_return *answer;
    ActionConfirmDialog* dialog = makeDialog(parent, texts);
    if (!objectName.isEmpty())
        dialog->setObjectName(objectName);
    bool confirmed = false;
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [&confirmed](int result) { confirmed = result == QDialog::Accepted; });
    // The dialog deletes itself on close, and also goes with its parent; either way the question
    // ends. The relay lives in this frame, so it still resumes when the dialog is gone.
    QTimer relay;
    relay.setSingleShot(true);
    QObject::connect(dialog, &QObject::destroyed, &relay, [&relay] { relay.start(0); });
    dialog->open();
    co_await qCoro(&relay, &QTimer::timeout);
    co_return confirmed;
}

} // namespace ConfirmDialog
