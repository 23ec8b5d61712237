#pragma once

#include <QString>

class QDialog;
class QVBoxLayout;

// The frame the small dialogs share: their title, width, margins and the heading they start
// with; the layout to fill below it.
QVBoxLayout* dialogFrame(QDialog* dialog, const QString& title, int spacing = 12);
