#pragma once

#include <QDialog>
#include <QWidget>

class QLabel;
class QTimer;

// A turning arc in the accent colour, for work whose length is unknown.
class BusySpinner : public QWidget {
    Q_OBJECT

public:
    explicit BusySpinner(int diameter, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* m_timer;
    int m_angle = 0;
};

// A small modal window with a spinner and a text while long work runs. Neither Escape, the
// close button nor a click outside closes it; the code that opened it closes it.
class BusyDialog : public QDialog {
    Q_OBJECT

public:
    BusyDialog(const QString& text, QWidget* parent);

    QString text() const;
    // Shows the dialog and lets it paint before the caller goes on.
    void showNow();
    // The only way to close it.
    void finish();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_text;
    bool m_closing = false;
};
