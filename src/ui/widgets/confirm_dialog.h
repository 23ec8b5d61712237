#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

// A yes/no question in a small dialog with one coloured confirm button (ActionConfirmDialog).
// Tests answer the next question in advance with setNextAnswer instead of clicking.
namespace ConfirmDialog {

struct Texts {
    QString title;
    QString message;
    QString confirmText = QStringLiteral("Onayla");
    QString cancelText = QStringLiteral("İptal");
    bool destructive = false; // red confirm button (delete, wipe); Enter cancels
};

// True when the user confirmed. Escape and the close button count as cancel.
bool ask(QWidget* parent, const Texts& texts);

// The same question, window-modal without a nested event loop: the answer comes when the dialog
// closes, and is false when `parent` goes away first. `objectName` names the dialog.
QCoro::Task<bool> confirm(QWidget* parent, Texts texts, QString objectName = {});

void setNextAnswer(std::optional<bool> answer);

} // namespace ConfirmDialog
