#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Draws a ring in the accent colour around the button or chip that keyboard focus moved to
// (Tab, Shift+Tab, a shortcut). It sits on top of the widget instead of being part of its
// style, so it shows on every button whatever the button's own look, and mouse users who
// click a button see no ring.
class FocusRing : public QObject {
    Q_OBJECT

public:
    explicit FocusRing(QObject* parent = nullptr);

    // The ring's widget while it is shown, else null.
    QWidget* ring() const;
    QWidget* target() const { return m_target; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showAround(QWidget* target);
    void follow();
    void hideRing();

    QPointer<QWidget> m_target;
    QPointer<QWidget> m_ring;
};
