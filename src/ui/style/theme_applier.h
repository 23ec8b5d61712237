#pragma once

#include <QFont>
#include <QObject>
#include <QPointer>

class ThemeProvider;
class QWidget;

// Keeps the application's palette, style sheet and font in step with the ThemeProvider: every
// open screen follows a change at once, including the font scale. A change is cross-faded over
// 200 ms on the animated window.
class ThemeApplier : public QObject {
    Q_OBJECT

public:
    static constexpr int kFadeMs = 200;

    explicit ThemeApplier(ThemeProvider& theme, QObject* parent = nullptr);

    // The window that fades from the old look to the new one (the root window).
    void setAnimatedWindow(QWidget* window) { m_window = window; }
    void apply();

    // The application font before any scaling.
    QFont baseFont() const { return m_baseFont; }

private:
    void fadeOut(QWidget* window);

    ThemeProvider& m_theme;
    QPointer<QWidget> m_window;
    QFont m_baseFont;
    QString m_appliedSheet;
};
