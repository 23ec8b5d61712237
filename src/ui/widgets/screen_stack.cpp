#include "ui/widgets/screen_stack.h"

ScreenStack::ScreenStack(QWidget* parent)
    : QStackedWidget(parent) {
    setObjectName(QStringLiteral("screenStack"));
}

ScreenStack* ScreenStack::of(QWidget* widget) {
    for (QWidget* current = widget; current; current = current->parentWidget()) {
        if (auto* stack = qobject_cast<ScreenStack*>(current))
            return stack;
    }
    return nullptr;
}

void ScreenStack::setRoot(QWidget* root) {
    while (count() > 0) {
        QWidget* old = widget(count() - 1);
        removeWidget(old);
        old->deleteLater();
    }
    addWidget(root);
    setCurrentWidget(root);
    Q_EMIT topChanged(root);
}

QWidget* ScreenStack::root() const {
    return count() > 0 ? widget(0) : nullptr;
}

void ScreenStack::push(QWidget* screen) {
    addWidget(screen);
    setCurrentWidget(screen);
    Q_EMIT topChanged(screen);
}

void ScreenStack::pop() {
    if (count() <= 1)
        return;
    QWidget* top = widget(count() - 1);
    removeWidget(top);
    top->deleteLater();
    setCurrentIndex(count() - 1);
    Q_EMIT topChanged(currentWidget());
}

void ScreenStack::popToRoot() {
    while (count() > 1)
        pop();
}
