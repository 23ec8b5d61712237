/*
 * Runs a stacked widget as a navigation stack. Index 0 is the root, and the last widget added is
 * the one shown. push() adds a screen on top; pop() asks the top screen to close and then deletes
 * it later. Every change re-enables or disables the back shortcuts and emits topChanged with the
 * new top.
 */
#include "ui/widgets/screen_stack.h"

#include <QKeySequence>
#include <QShortcut>

ScreenStack::ScreenStack(QWidget* parent)
    : QStackedWidget(parent) {
    setObjectName(QStringLiteral("screenStack"));
    // The desktop's ways back: Escape and Alt+Left (the "Back" key) leave a pushed screen.
    // They are off on the root screen, whose own widgets may use Escape.
    for (const QKeySequence& key :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left),
          QKeySequence(Qt::Key_Back)}) {
        // With this context a shortcut fires only while the keyboard focus is inside the stack or
        // one of its screens.
        auto* back = new QShortcut(key, this);
        back->setContext(Qt::WidgetWithChildrenShortcut);
        back->setEnabled(false);
        connect(back, &QShortcut::activated, this, &ScreenStack::pop);
        m_backShortcuts.append(back);
    }
}

// The shortcuts are enabled only while there is a screen above the root.
void ScreenStack::updateBackShortcuts() {
    for (QShortcut* back : std::as_const(m_backShortcuts))
        back->setEnabled(count() > 1);
}

// Walks up from the widget itself through its parents and returns the first ScreenStack, or
// nullptr if there is none.
ScreenStack* ScreenStack::of(QWidget* widget) {
    for (QWidget* current = widget; current; current = current->parentWidget()) {
        if (auto* stack = qobject_cast<ScreenStack*>(current))
            return stack;
    }
    return nullptr;
}

// Removes every screen, including the old root, from the top down. Each is deleted later, and the
// new root becomes the only screen.
void ScreenStack::setRoot(QWidget* root) {
    while (count() > 0) {
        QWidget* old = widget(count() - 1);
        removeWidget(old);
        old->deleteLater();
    }
    addWidget(root);
    setCurrentWidget(root);
    updateBackShortcuts();
    Q_EMIT topChanged(root);
}

QWidget* ScreenStack::root() const {
    return count() > 0 ? widget(0) : nullptr;
}

void ScreenStack::push(QWidget* screen) {
    addWidget(screen);
    setCurrentWidget(screen);
    updateBackShortcuts();
    Q_EMIT topChanged(screen);
}

// The root is never popped. When the top screen refuses close(), it stays and the call returns
// false. deleteLater() defers the deletion to the event loop, so a slot running inside the top
// screen can still finish.
bool ScreenStack::pop() {
    if (count() <= 1)
        return false;
    QWidget* top = widget(count() - 1);
    if (!top->close())
        return false;
    removeWidget(top);
    top->deleteLater();
    setCurrentIndex(count() - 1);
    updateBackShortcuts();
    Q_EMIT topChanged(currentWidget());
    return true;
}

// Stops at the first screen that refuses to close, leaving it and everything below it in place.
bool ScreenStack::popToRoot() {
    while (count() > 1) {
        if (!pop())
            return false;
    }
    return true;
}
