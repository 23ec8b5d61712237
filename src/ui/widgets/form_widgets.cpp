/*
 * Factory functions build styled frames, rows and labels for the payment screens, each returning a
 * widget or layout for the caller to place. Their looks come from Style roles and from dynamic
 * properties such as "tint" and "chip". DateBox is a push button that shows its caption, value and
 * detail as three stacked labels and keeps its accessible description in step with the shown
 * value.
 */
#include "ui/widgets/form_widgets.h"

#include "ui/style/icons.h"
#include "ui/style/theme_style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace FormWidgets {

QFrame* card(QWidget* parent, const QString& heading, const QString& iconName) {
    auto* frame = new QFrame(parent);
    // Lets the style sheet paint the card's background for the card role.
    frame->setAttribute(Qt::WA_StyledBackground);
    Style::setRole(frame, Style::Role::card);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);
    // The heading row exists only when a heading is given, and the icon only when both the heading
    // and the icon name are non-empty.
    if (!heading.isEmpty()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        if (!iconName.isEmpty()) {
            QLabel* glyph = Icons::label(iconName, 20, frame);
            glyph->setProperty("tint", QStringLiteral("primary"));
            row->addWidget(glyph);
        }
        auto* label = new QLabel(heading, frame);
        label->setObjectName(QStringLiteral("cardHeading"));
        Style::setRole(label, Style::Role::heading);
        label->setWordWrap(true);
        row->addWidget(label, 1);
        layout->addLayout(row);
    }
    return frame;
}

QVBoxLayout* cardLayout(QFrame* card) {
    // Null when the card's layout is not a QVBoxLayout; for frames made by card() it is the layout
    // created there.
    return qobject_cast<QVBoxLayout*>(card->layout());
}

QWidget* labelled(const QString& label, QWidget* field, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* caption = new QLabel(label, box);
    Style::setRole(caption, Style::Role::caption);
    caption->setWordWrap(true);
    layout->addWidget(caption);
    // The caption names the field for screen readers too.
    caption->setBuddy(field);
    // The field is reparented into the box, so it now lives and dies with the returned widget.
    field->setParent(box);
    layout->addWidget(field);
    return box;
}

QPushButton* chip(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setCheckable(true);
    button->setProperty("chip", true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel* badge(const QString& text, const char* tone, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    Style::setRole(label, Style::Role::badge);
    Style::setTone(label, tone);
    // Maximum horizontally, so the badge never grows wider than its text needs.
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return label;
}

QHBoxLayout* dialogTitleRow(QWidget* parent, const QString& iconName, const QString& title) {
    // The row itself has no parent and the caller must add it to a layout, while its labels
    // already belong to parent.
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    QLabel* icon = Icons::label(iconName, 26, parent);
    icon->setProperty("tint", QStringLiteral("primary"));
    row->addWidget(icon);
    auto* label = new QLabel(title, parent);
    label->setObjectName(QStringLiteral("dialogTitle"));
    Style::setRole(label, Style::Role::title);
    row->addWidget(label, 1);
    return row;
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    Style::setRole(line, Style::Role::divider);
    line->setFixedHeight(1);
    return line;
}

} // namespace FormWidgets

DateBox::DateBox(const QString& caption, QWidget* parent)
    : QPushButton(parent) {
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(2);
    setAccessibleName(caption);
    auto* captionLabel = new QLabel(caption, this);
    Style::setRole(captionLabel, Style::Role::caption);
    m_value = new QLabel(this);
    m_value->setObjectName(QStringLiteral("dateBoxValue"));
    Style::setRole(m_value, Style::Role::heading);
    m_detail = new QLabel(this);
    m_detail->setObjectName(QStringLiteral("dateBoxDetail"));
    Style::setRole(m_detail, Style::Role::caption);
    for (QLabel* label : {captionLabel, m_value, m_detail}) {
        // The labels let mouse events through so that presses land on the button itself.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label);
    }
    setMinimumHeight(76);
}

void DateBox::setValue(const QString& value, const QString& detail) {
    m_value->setText(value);
    m_detail->setText(detail);
    // Value and detail are joined by a space; for example, "15" and "Friday" give "15 Friday".
    setAccessibleDescription(value + QLatin1Char(' ') + detail);
}

QString DateBox::value() const {
    return m_value->text();
}

QString DateBox::detail() const {
    return m_detail->text();
}
