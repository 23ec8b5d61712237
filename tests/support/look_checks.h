#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QBoxLayout;
class QWidget;

// Visible one-line labels and buttons under `root` whose text needs more room than they
// have. Icon glyphs, empty labels and labels named in `ignoredNames` do not count.
QStringList cutTexts(QWidget* root, const QStringList& ignoredNames = {});

// Saves a picture of `widget` as NAME.png when KAVREL_SCREENSHOT_DIR is set.
void saveScreenshot(QWidget* widget, const QString& name);

// Visible widgets under `root` that reach past its right edge, and visible scroll areas under
// it that can scroll sideways: what the user sees as a cut right edge.
QStringList sidewaysOverflow(QWidget* root);

// Laid-out widgets of `layout` that sit further apart than its spacing or are taller than
// they ask to be: spare height spread into gaps.
QStringList spreadGaps(QBoxLayout* layout);

// Saves the top-level `windows` as one picture, each at its place on the screen, when
// KAVREL_SCREENSHOT_DIR is set: shows where a dialog opens over its parent.
void saveScene(const QList<QWidget*>& windows, const QString& name);

// Contrast ratio (1 to 21) between the commonest colour of `widget`'s picture, its background,
// and the next commonest, its text: below 3 the text is hard to read.
double textContrast(QWidget* widget);
