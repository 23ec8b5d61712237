#pragma once

#include <QDialog>

class SettingsStore;
class QCheckBox;
class QPushButton;

// The licence agreement the user accepts once, on the main window's first frame. It has no
// decline button and cannot be closed by Escape, the window's close button or a click outside.
class EulaDialog : public QDialog {
    Q_OBJECT

public:
    // Opens the dialog over `context` unless the agreement was accepted; returns at once (the
    // dialog is window-modal and deletes itself when accepted). Null when nothing was opened.
    static EulaDialog* checkAndShow(QWidget* context, SettingsStore& settings);

    EulaDialog(SettingsStore& settings, QWidget* parent = nullptr);

    QCheckBox* checkBox() const { return m_check; }
    QPushButton* acceptButton() const { return m_accept; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void acceptAgreement();

    SettingsStore& m_settings;
    QCheckBox* m_check;
    QPushButton* m_accept;
    bool m_accepted = false;
};
