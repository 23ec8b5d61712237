/*
 * Shows one transient message bar per host widget: a word-wrapped QLabel created as a child of the
 * host, coloured by a style sheet, placed at the bottom centre and deleted by a single-shot timer.
 * The host is found by walking up from the context widget to the first ancestor marked with
 * markHost, or else to its window. current() finds the live bar by its object name, and that name
 * is cleared on any bar being replaced or closed. BarPlacer re-places the bar whenever the host
 * resizes and lifts it above widgets marked with keepClear. addAction can then add a clickable
 * button, which a ResizeFollower re-places when the bar's size changes.
 */
#include "ui/style/snack.h"

#include "ui/style/colors.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

const char kHostProperty[] = "kavrelSnackHost";
const char kAvoidProperty[] = "kavrelSnackAvoid";
const char kBarName[] = "snackBar";
constexpr int kMargin = 12;
constexpr int kMaxWidth = 560;

// Stops at the first marked widget or the first window, whichever comes first. A widget without a
// parent is a window, so the loop only runs out, returning null, when context itself is null.
QWidget* hostOf(QWidget* context) {
    for (QWidget* widget = context; widget; widget = widget->parentWidget()) {
        if (widget->property(kHostProperty).toBool())
            return widget;
        if (widget->isWindow())
            return widget;
    }
    return context;
}

// Keeps the bar at the bottom centre of its host while the host is resized.
class BarPlacer : public QObject {
public:
    // The placer is the bar's child, so it is destroyed with the bar and its filter on the host
    // stops with it.
    explicit BarPlacer(QLabel* bar)
        : QObject(bar)
        , m_bar(bar) {
        bar->parentWidget()->installEventFilter(this);
        place();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_bar->parentWidget() && event->type() == QEvent::Resize)
            place();
        // Returning false lets the host still handle its own resize event.
        return false;
    }

    void place() {
        QWidget* host = m_bar->parentWidget();
        // Example: a 400-wide host gives min(560, 376) = 376. A 100-wide host gives 76, which is
        // raised to the 120 floor on the next line, so on a very narrow host the bar is wider than
        // the space left.
        const int width = qMin(kMaxWidth, host->width() - 2 * kMargin);
        m_bar->setFixedWidth(qMax(width, 120));
        // With the width fixed, adjustSize only recomputes the height the wrapped text needs.
        m_bar->adjustSize();
        QRect placed(QPoint((host->width() - m_bar->width()) / 2,
                            host->height() - m_bar->height() - kMargin),
                     m_bar->size());
        // Above what must stay usable: a floating button, a dialog's buttons.
        for (QWidget* kept : host->findChildren<QWidget*>()) {
            // findChildren searches all descendants, so marked widgets nested anywhere inside the
            // host count. Hidden ones are skipped.
            if (!kept->property(kAvoidProperty).toBool() || !kept->isVisibleTo(host))
                continue;
            const QRect area(kept->mapTo(host, QPoint(0, 0)), kept->size());
            // On overlap the bar's bottom moves to 6 px above the marked widget's top. The floor
            // of the bar's own height keeps its top from rising above the host's top edge. Each
            // marked widget is checked once, in turn, against the position reached so far.
            if (area.intersects(placed))
                placed.moveBottom(std::max(area.top() - kMargin / 2, placed.height()));
        }
        m_bar->move(placed.topLeft());
        // Keeps the bar above sibling widgets created after it.
        m_bar->raise();
    }

private:
    QLabel* m_bar;
};

// Runs `onResize` whenever the watched widget changes size.
class ResizeFollower : public QObject {
public:
    ResizeFollower(QObject* parent, std::function<void()> onResize)
        : QObject(parent)
        , m_onResize(std::move(onResize)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            m_onResize();
        return false;
    }

private:
    std::function<void()> m_onResize;
};

} // namespace

namespace Snack {

QColor color(SnackKind kind) {
    switch (kind) {
    case SnackKind::success:
        return AppColors::success;
    case SnackKind::successDark:
        return AppColors::successDark;
    case SnackKind::error:
        return AppColors::error;
    case SnackKind::errorDark:
        return AppColors::errorDark;
    case SnackKind::warning:
        return AppColors::warning;
    case SnackKind::neutral:
        break;
    }
    // Any kind without its own case, neutral included, ends here.
    return AppColors::neutral;
}

QLabel* show(QWidget* context, const QString& text, SnackKind kind, int durationMs) {
    return show(context, text, color(kind), durationMs);
}

QLabel* show(QWidget* context, const QString& text, const QColor& background, int durationMs) {
    QWidget* host = hostOf(context);
    if (!host)
        return nullptr;
    // Clearing the name first makes current() skip the old bar at once, because deleteLater only
    // removes it when control returns to the event loop.
    if (QLabel* previous = current(context)) {
        previous->setObjectName(QString());
        previous->deleteLater();
    }

    auto* bar = new QLabel(text, host);
    bar->setObjectName(QLatin1String(kBarName));
    bar->setWordWrap(true);
    bar->setProperty("snackColor", background);
    bar->setStyleSheet(QStringLiteral("QLabel#snackBar { background: %1; color: white;"
                                      " border-radius: 8px; padding: 12px 16px; }")
                           .arg(AppColors::cssColor(background)));
    // Clicks pass through to the widgets under the bar until addAction turns this off.
    bar->setAttribute(Qt::WA_TransparentForMouseEvents);
    new BarPlacer(bar);
    bar->show();
    // The timer is bound to the bar, so it is dropped if a newer message or the action button
    // deleted the bar earlier.
    QTimer::singleShot(durationMs, bar, &QObject::deleteLater);
    return bar;
}

void addAction(QLabel* bar, const QString& text, std::function<void()> action) {
    if (!bar)
        return;
    auto* button = new QPushButton(text, bar);
    button->setObjectName(QStringLiteral("snackAction"));
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    button->setStyleSheet(
        QStringLiteral("QPushButton#snackAction { color: white; font-weight: bold;"
                       " border: 1px solid rgba(255,255,255,0.6);"
                       " border-radius: 6px; padding: 4px 10px; }"
                       "QPushButton#snackAction:focus { border: 2px solid white; }"));
    // The button needs the clicks, so from here on the whole bar takes mouse input.
    bar->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    const QMargins margins = bar->contentsMargins();
    // Widening the right margin by the button's width plus 8 px makes the text wrap before it. For
    // example, a 90-px button adds 98 px.
    bar->setContentsMargins(margins.left(), margins.top(),
                            margins.right() + button->sizeHint().width() + 8, margins.bottom());
    auto place = [bar, button] {
        button->adjustSize();
        // The button sits 10 px from the bar's right edge and is centred vertically.
        button->move(bar->width() - button->width() - 10, (bar->height() - button->height()) / 2);
    };
    QObject::connect(button, &QPushButton::clicked, bar, [bar, action = std::move(action)] {
        // The name is cleared and the bar hidden before the action runs. current() then no longer
        // returns this bar, so a message shown by the action becomes a fresh bar.
        bar->setObjectName(QString());
        bar->hide();
        bar->deleteLater();
        if (action)
            action();
    });
    // Taller when the narrower text wraps: keep the bar's bottom where it was.
    const int bottom = bar->geometry().bottom();
    // bottom() is y + height − 1, so moving the top to bottom − newHeight + 1 keeps that same
    // pixel row as the bar's last one.
    bar->adjustSize();
    bar->move(bar->x(), bottom - bar->height() + 1);
    place();
    // The follower is the bar's child, and the button is too, so the lambda's raw pointers never
    // outlive what they point to. It re-places the button on later resizes, such as BarPlacer's
    // adjustSize.
    bar->installEventFilter(new ResizeFollower(bar, place));
    button->show();
}

void markHost(QWidget* host) {
    host->setProperty(kHostProperty, true);
}

void keepClear(QWidget* widget) {
    widget->setProperty(kAvoidProperty, true);
}

QLabel* current(QWidget* context) {
    QWidget* host = hostOf(context);
    if (!host)
        return nullptr;
    // Only direct children are searched, which is where show() creates bars.
    return host->findChild<QLabel*>(QLatin1String(kBarName), Qt::FindDirectChildrenOnly);
}

} // namespace Snack
