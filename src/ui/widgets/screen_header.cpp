/*
 * Builds the header bars of screens. ScreenHeader serves screens pushed on a ScreenStack: its back
 * button emits backRequested and then pops the nearest stack. makeTabHeader builds the bar of a
 * tab's root screen. makeHeaderButton makes the icon buttons that both kinds of header use.
 */
#include "ui/widgets/screen_header.h"

#include "ui/style/icons.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/screen_stack.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

namespace {

// A title that gives way on narrow windows: it ends in "…" instead of widening the screen
// past the window (a long plan title made the detail screen 600 pixels wide).
class ElidingTitle : public QLabel {
public:
    using QLabel::QLabel;

    // A zero minimum width lets the layout shrink the label to any width while keeping its natural
    // height.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    // Elides the text to the current width on every paint. The tooltip carries the full text only
    // while it is cut, and is cleared once the text fits again.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect area = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
        setToolTip(shown == text() ? QString() : text());
        style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown,
                              foregroundRole());
    }
};

} // namespace

// The icon name is written as text in the 24-pixel icon font. The tooltip doubles as the
// accessible name, so a screen reader announces the button's purpose. The button has a fixed size
// of 40 × 40.
QToolButton* makeHeaderButton(const QString& iconName, const QString& toolTip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setFont(Icons::font(24));
    button->setText(iconName);
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(40, 40);
    Style::setRole(button, Style::Role::headerAction);
    return button;
}

// The title label has a stretch of 1, so widgets added to the layout later sit at the right. This
// title is a plain QLabel and is not elided.
QWidget* makeTabHeader(const QString& title, QWidget* parent) {
    auto* bar = new QWidget(parent);
    bar->setAttribute(Qt::WA_StyledBackground);
    Style::setRole(bar, Style::Role::appHeader);
    bar->setFixedHeight(60);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(20, 0, 12, 0);
    layout->setSpacing(4);
    auto* label = new QLabel(title, bar);
    label->setObjectName(QStringLiteral("screenTitle"));
    Style::setRole(label, Style::Role::title);
    layout->addWidget(label, 1);
    return bar;
}

ScreenHeader::ScreenHeader(const QString& title, QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground);
    Style::setRole(this, Style::Role::appHeader);
    setFixedHeight(60);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(8, 0, 12, 0);
    m_layout->setSpacing(4);
    m_back = makeHeaderButton(QStringLiteral("arrow_back"), QStringLiteral("Geri"), this);
    m_back->setObjectName(QStringLiteral("backButton"));
    m_title = new ElidingTitle(title, this);
    // The Ignored horizontal policy works together with the zero minimum hint: the header can
    // become narrower than its title, and the title gives up the width.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_title->setObjectName(QStringLiteral("screenTitle"));
    Style::setRole(m_title, Style::Role::title);
    m_layout->addWidget(m_back);
    m_layout->addWidget(m_title, 1);
    // The signal is emitted before the pop, so listeners run while the screen is still on the
    // stack. Outside a stack, nothing is popped. A pop can also be refused when the top screen
    // declines to close.
    connect(m_back, &QToolButton::clicked, this, [this] {
        Q_EMIT backRequested();
        if (auto* stack = ScreenStack::of(this))
            stack->pop();
    });
}

// Each action is added after the title, whose stretch pushes the actions to the right edge in the
// order they are added.
QToolButton* ScreenHeader::addAction(const QString& iconName, const QString& toolTip) {
    auto* button = makeHeaderButton(iconName, toolTip, this);
    m_layout->addWidget(button);
    return button;
}
