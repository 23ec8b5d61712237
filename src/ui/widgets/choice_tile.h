#pragma once

#include <QAbstractButton>
#include <QColor>

// A selectable tile drawn in a colour of its own (the choice it stands for, not the theme's):
// appearance presets, accent chips, colour swatches and icon tiles. Not checkable: the screen
// sets `selected` from its model, so a tap on a chosen tile cannot clear it.
class ChoiceTile : public QAbstractButton {
    Q_OBJECT

public:
    enum class Kind {
        preset,   // icon over the name; tinted and framed in its colour when selected
        chip,     // a dot and the name in a pill
        swatch,   // a filled circle; a thick ring when selected
        iconTile, // an icon glyph; tinted in the theme's accent when selected
    };

    ChoiceTile(Kind kind, const QString& text, const QString& iconName, const QColor& color,
               QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QColor color() const { return m_color; }
    QString iconName() const { return m_iconName; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintPreset(QPainter& painter, const QRectF& box);
    void paintChip(QPainter& painter, const QRectF& box);
    void paintSwatch(QPainter& painter, const QRectF& box);
    void paintIconTile(QPainter& painter, const QRectF& box);
    bool darkPalette() const;
    // The tile's colour lightened where it would vanish on a dark background.
    QColor readable(const QColor& color) const;

    Kind m_kind;
    QString m_iconName;
    QColor m_color;
    bool m_selected = false;
};
