/*
 * A selectable row: a non-exclusive radio button with an icon and texts, where a click anywhere on
 * the row becomes a radio click. The radio's clicked signal forces the row selected and emits
 * chosen. setSelected only updates the looks, so a screen keeping several rows in step calls it to
 * clear the others.
 */
#include "ui/widgets/option_row.h"

#include "ui/style/icons.h"
#include "ui/style/theme_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

OptionRow::OptionRow(const QString& iconName, const QString& title, const QString& description,
                     QWidget* parent)
    : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 6, 4, 6);
    row->setSpacing(10);
    m_radio = new QRadioButton(this);
    // Each row is its own group: the screen decides what is chosen.
    m_radio->setAutoExclusive(false);
    m_radio->setAccessibleName(title);
    row->addWidget(m_radio, 0, Qt::AlignTop);
    m_icon = Icons::label(iconName, 22, this);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("optionTitle"));
    m_title->setWordWrap(true);
    Style::setRole(m_title, Style::Role::subheading);
    texts->addWidget(m_title);
    if (!description.isEmpty()) {
        auto* detail = new QLabel(description, this);
        detail->setWordWrap(true);
        Style::setRole(detail, Style::Role::caption);
        texts->addWidget(detail);
    }
    row->addLayout(texts, 1);
    connect(m_radio, &QRadioButton::clicked, this, [this] {
        // A click on the chosen row must not clear it.
        setSelected(true);
        Q_EMIT chosen();
    });
}

bool OptionRow::isSelected() const {
    return m_radio->isChecked();
}

void OptionRow::setSelected(bool selected) {
    {
        // Blocks the radio's signals while its check state is changed from code.
        const QSignalBlocker blocker(m_radio);
        m_radio->setChecked(selected);
    }
    Style::setRole(m_title, selected ? Style::Role::accent : Style::Role::subheading);
    m_icon->setProperty("tint", selected ? QStringLiteral("primary") : QString());
    // Unpolish then polish, so that style rules depending on the tint property are applied again.
    m_icon->style()->unpolish(m_icon);
    m_icon->style()->polish(m_icon);
}

QString OptionRow::title() const {
    return m_title->text();
}

void OptionRow::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left-button release still inside the row counts. It goes through the radio's click so
    // that the same selection and chosen path runs.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_radio->click();
    QWidget::mouseReleaseEvent(event);
}
