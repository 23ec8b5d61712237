#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

// The title bar of a screen opened on top of another: a back arrow, the title, and room for
// actions at the right. Follows the header style of the theme.
class ScreenHeader : public QWidget {
    Q_OBJECT

public:
    // Back pops the screen stack the header is in.
    explicit ScreenHeader(const QString& title, QWidget* parent = nullptr);

    QToolButton* addAction(const QString& iconName, const QString& toolTip);
    QToolButton* backButton() const { return m_back; }

Q_SIGNALS:
    void backRequested();

private:
    QToolButton* m_back;
    QLabel* m_title;
    QHBoxLayout* m_layout;
};

// The title bar of a tab's own screen (no back arrow): the header style of the theme and the
// title at the left. Further widgets go into its QHBoxLayout, after the title.
QWidget* makeTabHeader(const QString& title, QWidget* parent);

// An icon button for a header: the glyph follows the header's colour.
QToolButton* makeHeaderButton(const QString& iconName, const QString& toolTip,
                              QWidget* parent = nullptr);
