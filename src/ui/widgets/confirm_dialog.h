#pragma once

#include <QString>

#include <optional>

class QWidget;

// A yes/no question in a small modal dialog. Tests answer the next question in advance with
// setNextAnswer instead of clicking.
namespace ConfirmDialog {

struct Texts {
    QString title;
    QString message;
    QString confirmText = QStringLiteral("Onayla");
    QString cancelText = QStringLiteral("İptal");
    bool destructive = false; // red confirm button (delete, wipe)
};

// True when the user confirmed. Escape and the close button count as cancel.
bool ask(QWidget* parent, const Texts& texts);

void setNextAnswer(std::optional<bool> answer);

} // namespace ConfirmDialog
