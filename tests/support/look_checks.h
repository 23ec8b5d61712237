#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Visible one-line labels and buttons under `root` whose text needs more room than they
// have. Icon glyphs, empty labels and labels named in `ignoredNames` do not count.
QStringList cutTexts(QWidget* root, const QStringList& ignoredNames = {});

// Saves a picture of `widget` as NAME.png when KAVREL_SCREENSHOT_DIR is set.
void saveScreenshot(QWidget* widget, const QString& name);
