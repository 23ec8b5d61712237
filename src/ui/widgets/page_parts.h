#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// Building blocks shared by the settings pages.
namespace PageParts {

constexpr int kColumnMaxWidth = 820;

// Puts a vertically scrolling area under `pageLayout` and answers the layout of its column,
// which is at most kColumnMaxWidth wide and centred. Nothing ever scrolls sideways.
QVBoxLayout* scrollColumn(QWidget* page, QVBoxLayout* pageLayout);

// A heading over a card: an icon in the accent colour and a bold text.
QWidget* sectionHeading(const QString& iconName, const QString& text, QWidget* parent);

// A row that opens another screen: an icon, a bold title, a muted subtitle and a chevron.
QPushButton* entryButton(const QString& iconName, const QString& title, const QString& subtitle,
                         QWidget* parent);
// The subtitle label of an entry made by entryButton.
QLabel* entrySubtitle(QPushButton* entry);

// Wheel turns over `control` (a drop-down, a slider) scroll the page instead of changing the
// value, unless the control has the keyboard focus.
void keepWheelForPage(QWidget* control);

} // namespace PageParts
