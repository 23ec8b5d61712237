#pragma once

#include <QColor>
#include <QWidget>

// A category's icon in its colour on a circle of that colour at 20 % opacity.
class CategoryAvatar : public QWidget {
public:
    CategoryAvatar(const QString& iconName, const QColor& color, int diameter,
                   QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_iconName;
    QColor m_color;
};

// A round icon button for cards: a glyph drawn from the icon font.
class QToolButton;
QToolButton* makeIconButton(const QString& iconName, const QString& toolTip, QWidget* parent,
                            const char* tone = nullptr);
