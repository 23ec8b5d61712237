/*
 * Paints a category's icon on a disc of fixed size, and builds the fixed 36-pixel icon buttons
 * used on cards, whose text is a glyph name shown in the icon font.
 */
#include "ui/widgets/category_avatar.h"

#include "ui/style/icons.h"
#include "ui/style/theme_style.h"

#include <QPainter>
#include <QToolButton>

CategoryAvatar::CategoryAvatar(const QString& iconName, const QColor& color, int diameter,
                               QWidget* parent)
    : QWidget(parent)
    , m_iconName(iconName)
    , m_color(color) {
    setFixedSize(diameter, diameter);
    // Clicks pass through to whatever lies beneath the avatar.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CategoryAvatar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The glyph size passed is half the diameter plus two, for example 22 for a 40-px avatar.
    Icons::paintDisc(painter, QRectF(rect()), m_iconName, width() / 2 + 2, m_color);
}

QToolButton* makeIconButton(const QString& iconName, const QString& toolTip, QWidget* parent,
                            const char* tone) {
    auto* button = new QToolButton(parent);
    button->setFont(Icons::font(22));
    button->setText(iconName);
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setFixedSize(36, 36);
    // The tone property is set only when one is given; a null tone leaves it unset.
    if (tone)
        button->setProperty("tone", QString::fromLatin1(tone));
    Style::setRole(button, Style::Role::iconButton);
    return button;
}
