/*
 * Sets up the shared frame of a small dialog: its title, a 340-pixel minimum width, margins and
 * spacing, and a wrapped heading label that repeats the title. Callers fill the returned vertical
 * layout below that heading.
 */
#include "ui/widgets/dialog_frame.h"

#include "ui/style/theme_style.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

QVBoxLayout* dialogFrame(QDialog* dialog, const QString& title, int spacing) {
    dialog->setWindowTitle(title);
    dialog->setMinimumWidth(340);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(22, 18, 22, 16);
    layout->setSpacing(spacing);
    auto* heading = new QLabel(title, dialog);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    heading->setWordWrap(true);
    Style::setRole(heading, Style::Role::title);
    layout->addWidget(heading);
    return layout;
}
