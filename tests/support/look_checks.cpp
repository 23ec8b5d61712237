#include "support/look_checks.h"

#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

QStringList cutTexts(QWidget* root, const QStringList& ignoredNames) {
    QStringList cut;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(root) || label->wordWrap() || label->text().isEmpty() ||
            label->property("iconGlyph").toBool() || ignoredNames.contains(label->objectName()))
            continue;
        if (label->sizeHint().width() > label->width() + 1)
            cut.append(label->text());
    }
    for (QPushButton* button : root->findChildren<QPushButton*>()) {
        if (button->isVisibleTo(root) && !button->text().isEmpty() &&
            button->sizeHint().width() > button->width() + 1)
            cut.append(button->text());
    }
    return cut;
}

void saveScreenshot(QWidget* widget, const QString& name) {
    const QString dir = qEnvironmentVariable("KAVREL_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    widget->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}
