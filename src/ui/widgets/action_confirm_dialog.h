#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// A question with a cancel button and one coloured confirm button. Opened window-modal with
// open(); `confirmed` is emitted before the dialog closes.
class ActionConfirmDialog : public QDialog {
    Q_OBJECT

public:
    // `confirmTone` is a tone of Style::Role::filledButton ("danger", "success", ...).
    ActionConfirmDialog(const QString& title, const QString& text, const QString& cancelText,
                        const QString& confirmText, const char* confirmTone,
                        QWidget* parent = nullptr);

    QString title() const;
    QString text() const;
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* confirmButton() const { return m_confirm; }

Q_SIGNALS:
    void confirmed();

private:
    QLabel* m_title;
    QLabel* m_text;
    QPushButton* m_cancel;
    QPushButton* m_confirm;
};

// A filled button with white text, for dialog actions; `tone` as for Style::Role::filledButton.
QPushButton* makeFilledButton(const QString& text, const char* tone, QWidget* parent);
// A flat text button for "İptal" / "Vazgeç".
QPushButton* makeFlatButton(const QString& text, QWidget* parent);
