#pragma once

#include <QPushButton>
#include <QString>

class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

// Small building blocks of the payment screens.
namespace FormWidgets {

// A card (role "card") with a vertical layout; `heading` (when not empty) on top, with an
// optional icon glyph before it.
QFrame* card(QWidget* parent, const QString& heading = {}, const QString& iconName = {});
QVBoxLayout* cardLayout(QFrame* card);
// A caption over a field.
QWidget* labelled(const QString& label, QWidget* field, QWidget* parent);
// A round-cornered toggle chip (checkable button).
QPushButton* chip(const QString& text, QWidget* parent);
// A small pill label; `tone` as for Style::Role::badge.
QLabel* badge(const QString& text, const char* tone, QWidget* parent);
// A dialog's title row: an icon glyph in the primary colour and the bold title
// (object name "dialogTitle").
QHBoxLayout* dialogTitleRow(QWidget* parent, const QString& iconName, const QString& title);
// A horizontal line.
QFrame* divider(QWidget* parent);

} // namespace FormWidgets

// A tappable box showing a caption, a big value and a small line under it.
class DateBox : public QPushButton {
    Q_OBJECT

public:
    DateBox(const QString& caption, QWidget* parent = nullptr);
    void setValue(const QString& value, const QString& detail);
    QString value() const;
    QString detail() const;

private:
    QLabel* m_value;
    QLabel* m_detail;
};
