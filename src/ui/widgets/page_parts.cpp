/*
 * Builds the parts of a scrolling page: a centred column of limited width inside a scroll area,
 * section headings, and large entry buttons with an icon, a wrapping title and subtitle and a
 * chevron. Two local helpers support them. EntryButton sizes itself from its layout, and
 * WheelGuard, installed by keepWheelForPage, stops an unfocused control from taking the wheel so
 * the page scrolls instead.
 */
#include "ui/widgets/page_parts.h"

#include "ui/style/icons.h"
#include "ui/style/theme_style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A push button laid out by its layout: sized by its texts, which wrap when narrow.
class EntryButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    // QPushButton's own hint counts only its text, which is empty here, so the layout of labels
    // gives the real size.
    QSize sizeHint() const override { return layout() ? layout()->totalSizeHint() : QSize(); }
    QSize minimumSizeHint() const override {
        return layout() ? layout()->totalMinimumSize() : QSize();
    }
};

// Hands wheel events of an unfocused control to its parent, which scrolls the page.
class WheelGuard : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Returning true keeps the event from the control, and leaving it unaccepted lets Qt pass
        // it on to the parent widgets.
        if (event->type() == QEvent::Wheel && widget && !widget->hasFocus()) {
            event->ignore();
            return true;
        }
        return false;
    }
};

} // namespace

namespace PageParts {

QVBoxLayout* scrollColumn(QWidget* page, QVBoxLayout* pageLayout) {
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("pageScroll"));
    // The body follows the viewport's width, and with no horizontal bar the page scrolls only
    // vertically.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* centring = new QHBoxLayout(body);
    centring->setContentsMargins(16, 16, 16, 24);
    auto* column = new QWidget(body);
    column->setObjectName(QStringLiteral("pageColumn"));
    column->setMaximumWidth(kColumnMaxWidth);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // Above the maximum width the two stretches share what the column leaves.
    centring->addStretch(1);
    centring->addWidget(column, 100);
    centring->addStretch(1);
    scroll->setWidget(body);
    // The scroll area takes all spare height in the page layout; the column's layout is returned
    // to hold the page's content.
    pageLayout->addWidget(scroll, 1);
    return layout;
}

QWidget* sectionHeading(const QString& iconName, const QString& text, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(2, 10, 2, 0);
    row->setSpacing(8);
    QLabel* glyph = Icons::label(iconName, 20, box);
    glyph->setProperty("tint", QStringLiteral("primary"));
    row->addWidget(glyph);
    auto* label = new QLabel(text, box);
    label->setObjectName(QStringLiteral("sectionHeading"));
    label->setWordWrap(true);
    Style::setRole(label, Style::Role::heading);
    row->addWidget(label, 1);
    return box;
}

QPushButton* entryButton(const QString& iconName, const QString& title, const QString& subtitle,
                         QWidget* parent) {
    auto* button = new EntryButton(parent);
    // Narrower than its one-line texts: they wrap.
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    button->setCursor(Qt::PointingHandCursor);
    button->setAccessibleName(title);
    Style::setRole(button, Style::Role::entryButton);
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(16, 12, 12, 12);
    row->setSpacing(12);
    QLabel* glyph = Icons::label(iconName, 24, button);
    glyph->setProperty("tint", QStringLiteral("primary"));
    row->addWidget(glyph);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = new QLabel(title, button);
    titleLabel->setObjectName(QStringLiteral("entryTitle"));
    titleLabel->setWordWrap(true);
    Style::setRole(titleLabel, Style::Role::subheading);
    texts->addWidget(titleLabel);
    auto* subtitleLabel = new QLabel(subtitle, button);
    subtitleLabel->setObjectName(QStringLiteral("entrySubtitle"));
    subtitleLabel->setWordWrap(true);
    Style::setRole(subtitleLabel, Style::Role::caption);
    texts->addWidget(subtitleLabel);
    row->addLayout(texts, 1);
    // The chevron keeps its default tint, unlike the leading glyph.
    row->addWidget(Icons::label(QStringLiteral("chevron_right"), 22, button));
    // The labels must not take the clicks meant for the button.
    for (QLabel* label : button->findChildren<QLabel*>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return button;
}

QLabel* entrySubtitle(QPushButton* entry) {
    // Found by object name, so callers can change the subtitle later; null when entry holds no
    // such label.
    return entry->findChild<QLabel*>(QStringLiteral("entrySubtitle"));
}

void keepWheelForPage(QWidget* control) {
    // StrongFocus rather than wheel focus, so scrolling over the control cannot focus it and the
    // guard keeps passing the wheel on.
    control->setFocusPolicy(Qt::StrongFocus);
    // The guard is a child of the control and is deleted with it.
    control->installEventFilter(new WheelGuard(control));
}

} // namespace PageParts
