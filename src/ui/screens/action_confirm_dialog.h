#pragma once

#include <QColor>
#include <QDialog>

class QLabel;
class QPushButton;

// A question with a cancel button and one coloured confirm button. Opened window-modal with
// open(); `confirmed` is emitted before the dialog closes.
class ActionConfirmDialog : public QDialog {
    Q_OBJECT

public:
    ActionConfirmDialog(const QString& title, const QString& text, const QString& cancelText,
                        const QString& confirmText, const QColor& confirmColor,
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

// A filled button in one colour with white text, for dialog actions.
QPushButton* makeFilledButton(const QString& text, const QColor& color, QWidget* parent);
// A flat text button for "İptal" / "Vazgeç".
QPushButton* makeFlatButton(const QString& text, QWidget* parent);
