#pragma once

#include <QWidget>

class QVBoxLayout;

// A sheet that rises from the bottom of the window over a dimmed screen, with rounded upper
// corners. A click on the dimmed part or Escape closes it; it deletes itself when closed.
class BottomSheet : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 640;

    // Opens an empty sheet over the window of `context`; fill contentLayout(), then relayout().
    static BottomSheet* open(QWidget* context, const QString& objectName);

    QWidget* panel() const { return m_panel; }
    QVBoxLayout* contentLayout() const { return m_layout; }
    // Sizes and places the panel after its content was added (and on every window resize).
    void relayout();
    // Closes the sheet (the close button, an action that leaves it).
    void dismiss();

Q_SIGNALS:
    void dismissed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit BottomSheet(QWidget* host);

    QWidget* m_panel;
    QVBoxLayout* m_layout;
    bool m_dismissed = false;
};
