#pragma once

#include <QWidget>

class QPropertyAnimation;

// A panel that rises from the bottom of the window over a dimmed backdrop. A click on the
// backdrop or Escape closes it (unless made persistent); close() lowers it and deletes it.
class BottomSheet : public QWidget {
    Q_OBJECT

public:
    static constexpr int kAnimationMs = 220;

    // Shows `content` (taken over) in a sheet on the window of `context`.
    static BottomSheet* open(QWidget* context, QWidget* content, bool persistent = false);

    QWidget* content() const { return m_content; }
    void dismiss();

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    BottomSheet(QWidget* host, QWidget* content, bool persistent);
    QRect panelRect(bool raised) const;
    void layoutPanel();

    QWidget* m_panel;
    QWidget* m_content;
    bool m_persistent;
    bool m_closing = false;
    QPropertyAnimation* m_animation;
};
