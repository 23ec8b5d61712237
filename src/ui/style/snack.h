#pragma once

#include <QColor>
#include <QString>

#include <functional>

class QWidget;
class QLabel;

enum class SnackKind {
    neutral,     // plain information
    success,     // green
    successDark, // dark green: a file written or restored
    error,       // red
    errorDark,   // dark red
    warning,     // dark orange: warnings and searches that found nothing
};

// Transient message bar at the bottom of the current screen. A new message replaces the one
// shown. The bar sits on the nearest ancestor of `context` marked as a snack host
// (markHost), else on its window.
namespace Snack {

constexpr int kDefaultMs = 4000;

QColor color(SnackKind kind);

// Shows `text`; returns the bar (owned by its host, gone after `durationMs`).
QLabel* show(QWidget* context, const QString& text, SnackKind kind = SnackKind::neutral,
             int durationMs = kDefaultMs);
QLabel* show(QWidget* context, const QString& text, const QColor& background,
             int durationMs = kDefaultMs);

// Puts a text button (e.g. "Geri Al") at the end of `bar`; clicking it closes the bar and runs
// `action`. Null `bar` is ignored.
void addAction(QLabel* bar, const QString& text, std::function<void()> action);

// Marks a widget whose bottom edge is "the bottom of the current screen" (above a bottom bar).
void markHost(QWidget* host);

// Bars on the same host are placed above `widget` (a floating button, a dialog's buttons).
void keepClear(QWidget* widget);

// The bar currently shown on the host of `context`, or null.
QLabel* current(QWidget* context);

} // namespace Snack
