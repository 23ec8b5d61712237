#pragma once

#include <QWidget>

class QLabel;
class QRadioButton;

// One line of a single-choice list: a radio button, an icon, a title and a wrapped description
// under it. A click anywhere on the line chooses it; the radio button carries the keyboard focus.
class OptionRow : public QWidget {
    Q_OBJECT

public:
    OptionRow(const QString& iconName, const QString& title, const QString& description,
              QWidget* parent = nullptr);

    bool isSelected() const;
    // Shows the choice without emitting `chosen`.
    void setSelected(bool selected);
    QRadioButton* radio() const { return m_radio; }
    QString title() const;

Q_SIGNALS:
    void chosen();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRadioButton* m_radio;
    QLabel* m_icon;
    QLabel* m_title;
};
