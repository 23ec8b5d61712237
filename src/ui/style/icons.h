#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QString>

class QAbstractButton;
class QLabel;
class QPainter;
class QRectF;
class QWidget;

// Material Icons drawn from the icon font by ligature name ("directions_car", "search").
// Names are the Material icon names; https://fonts.google.com/icons lists them.
namespace Icons {

// The icon font at a pixel size; loads the built-in font on first use.
QFont font(int pixelSize);
QString fontFamily();
// False when the font file could not be loaded (icons then draw nothing).
bool available();

// An icon in one colour, sharp at every size; the disabled form is the colour at 38 %.
// `checkedColor` (when valid) is used for the checked state of checkable buttons.
QIcon icon(const QString& name, const QColor& color, const QColor& checkedColor = {});

// A label that shows the glyph. Its colour comes from the palette / style sheet, so it follows
// the theme without rebuilding (give it a role or an objectName the style sheet knows).
QLabel* label(const QString& name, int pixelSize, QWidget* parent = nullptr);
// Makes a label that shows a glyph pure decoration for screen readers (an unnamed graphic
// instead of its ligature or private-use character). label() and setGlyph() do it already.
void markDecorative(QLabel* label);
// The same for a label that exists already, with an explicit colour.
void setGlyph(QLabel* label, const QString& name, int pixelSize, const QColor& color = {});

// The icon of a category's `iconKey`; unknown keys give the generic category icon.
QString categoryIconName(const QString& iconKey);

// One frame of a busy spinner: a 270° arc turned by `angle` degrees, the same picture when
// disabled (a busy button is disabled).
QIcon spinner(int angle, int pixelSize, qreal devicePixelRatio, const QColor& color);

// An icon in a colour of the application palette, read each time it is drawn, so it follows a
// theme change without being rebuilt.
QIcon icon(const QString& name, QPalette::ColorRole role);

// A category's badge: the glyph `name` in `color` on a circle of that colour at `fillOpacity`.
// Leaves the painter's pen, brush and font changed.
void paintDisc(QPainter& painter, const QRectF& disc, const QString& name, int pixelSize,
               const QColor& color, double fillOpacity = 0.2);

} // namespace Icons
