#pragma once

#include <QList>
#include <QStackedWidget>

class QShortcut;

// The window's screens, one on top of the other: the root screen at the bottom, screens opened
// from it pushed on top. Going back removes the top screen and shows the one below unchanged.
class ScreenStack : public QStackedWidget {
    Q_OBJECT

public:
    explicit ScreenStack(QWidget* parent = nullptr);

    // The stack that `widget` is shown in, or null.
    static ScreenStack* of(QWidget* widget);

    // Replaces every screen by `root` (takes ownership).
    void setRoot(QWidget* root);
    QWidget* root() const;
    // Shows `screen` on top (takes ownership).
    void push(QWidget* screen);
    // Closes the top screen unless it is the root. The screen is asked first (a QCloseEvent):
    // one that ignores it (unsaved input the user keeps) stays, and the answer is false.
    bool pop();
    // Closes every screen above the root; stops at a screen that refuses to close.
    bool popToRoot();
    int depth() const { return count(); }
    QWidget* top() const { return currentWidget(); }

Q_SIGNALS:
    void topChanged(QWidget* top);

private:
    void updateBackShortcuts();

    QList<QShortcut*> m_backShortcuts;
};
