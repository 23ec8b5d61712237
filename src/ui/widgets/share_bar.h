#pragma once

#include <QColor>
#include <QWidget>

// A thin rounded bar filled to a share (0..1) in one colour over a track of another; used
// where the colour comes from the data (a category's colour).
class ShareBar : public QWidget {
    Q_OBJECT

public:
    explicit ShareBar(QWidget* parent = nullptr, int thickness = 8);

    void setValue(double share);
    void setColors(const QColor& fill, const QColor& track);
    double value() const { return m_value; }

    QSize sizeHint() const override { return {120, m_thickness}; }
    QSize minimumSizeHint() const override { return {20, m_thickness}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_thickness;
    double m_value = 0;
    QColor m_fill;
    QColor m_track;
};

// A circle in a colour at 20 % with an icon in that colour (categories, the top-five star).
class IconBadge : public QWidget {
    Q_OBJECT

public:
    explicit IconBadge(QWidget* parent = nullptr, int size = 40);

    void setIcon(const QString& glyph, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_glyph;
    QColor m_color;
};
