/*
 * Checks widget layouts and readability for UI tests. Most checks walk a widget tree and compare
 * size hints with laid-out geometry, returning readable findings that are empty when all is well.
 * textContrast instead grabs the widget's pixels and rates its two commonest colours. The save
 * helpers write PNG files only when KAVREL_SCREENSHOT_DIR is set.
 */
#include "support/look_checks.h"

#include <QBoxLayout>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

QStringList cutTexts(QWidget* root, const QStringList& ignoredNames) {
    QStringList cut;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(root) || label->wordWrap() || label->text().isEmpty() ||
            label->property("iconGlyph").toBool() || ignoredNames.contains(label->objectName()))
            continue;
        // The extra pixel absorbs rounding: a hint of 121 in a 120 px label passes, while 122 is
        // reported.
        if (label->sizeHint().width() > label->width() + 1)
            cut.append(label->text());
    }
    for (QPushButton* button : root->findChildren<QPushButton*>()) {
        // Buttons get none of the word-wrap, glyph or ignored-name exemptions that labels get.
        if (button->isVisibleTo(root) && !button->text().isEmpty() &&
            button->sizeHint().width() > button->width() + 1)
            cut.append(button->text());
    }
    return cut;
}

void saveScreenshot(QWidget* widget, const QString& name) {
    const QString dir = qEnvironmentVariable("KAVREL_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    widget->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

namespace {

QString nameOf(QWidget* widget) {
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

} // namespace

QStringList sidewaysOverflow(QWidget* root) {
    QStringList found;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(root) || widget->isWindow())
            continue;
        if (auto* area = qobject_cast<QScrollArea*>(widget)) {
            // A horizontal maximum above zero means the content is wider than the viewport,
            // whether or not the bar is shown.
            if (area->horizontalScrollBar()->maximum() > 0)
                found.append(nameOf(area) + QStringLiteral(" scrolls sideways"));
        }
        // Maps the widget's last pixel column into root's coordinates. With root 400 px wide, any
        // right edge at x=400 or beyond lies past the visible 0..399.
        const int right = widget->mapTo(root, QPoint(widget->width() - 1, 0)).x();
        if (right >= root->width())
            found.append(nameOf(widget) + QStringLiteral(" ends at x=%1").arg(right));
    }
    return found;
}

QStringList spreadGaps(QBoxLayout* layout) {
    QStringList found;
    QWidget* previous = nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QWidget* widget = layout->itemAt(i)->widget();
        // Spacers and hidden widgets are skipped, and `previous` keeps the last visible widget, so
        // the gap is measured across them.
        if (!widget || widget->isHidden())
            continue;
        // Widgets with a stretch factor or an expanding vertical policy are meant to take spare
        // height, so only the others are checked for being too tall.
        const bool stretched = layout->stretch(i) > 0 ||
                               (widget->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag);
        if (!stretched && widget->height() > widget->sizeHint().height() + 1)
            found.append(QStringLiteral("%1 is %2 px tall for %3")
                             .arg(nameOf(widget))
                             .arg(widget->height())
                             .arg(widget->sizeHint().height()));
        if (previous) {
            // QRect::bottom() is top + height - 1, so touching widgets give 0. A bottom at 99 and
            // a next top at 106 give 6, reported when spacing is under 6.
            const int gap = widget->geometry().top() - previous->geometry().bottom() - 1;
            if (gap > layout->spacing())
                found.append(QStringLiteral("%1 → %2: %3 px")
                                 .arg(nameOf(previous), nameOf(widget))
                                 .arg(gap));
        }
        previous = widget;
    }
    return found;
}

void saveScene(const QList<QWidget*>& windows, const QString& name) {
    const QString dir = qEnvironmentVariable("KAVREL_SCREENSHOT_DIR");
    if (dir.isEmpty() || windows.isEmpty())
        return;
    // The picture spans the union of all frames, and each window is placed at its offset from that
    // union's top-left.
    QRect area;
    for (QWidget* window : windows)
        area |= window->frameGeometry();
    QPixmap scene(area.size());
    scene.fill(Qt::darkGray);
    QPainter painter(&scene);
    for (QWidget* window : windows)
        painter.drawPixmap(window->geometry().topLeft() - area.topLeft(), window->grab());
    painter.end();
    QDir().mkpath(dir);
    scene.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

namespace {

double luminance(QRgb rgb) {
    const auto channel = [](int value) {
        // Converts an 8-bit sRGB channel to linear light before the channels are weighted into
        // relative luminance.
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

double contrast(QRgb a, QRgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 offsets keep the ratio finite for black: black on white gives 1.05 / 0.05 = 21, and
    // equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

double textContrast(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000];
    }
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    // The text's own colour is the commonest one after the background; edges of the glyphs
    // blend the two and count less.
    QRgb text = background;
    // With a single-colour picture no second colour is found, `text` stays the background, and the
    // ratio is 1.
    int second = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.key() != background && it.value() > second) {
            second = it.value();
            text = it.key();
        }
    }
    return contrast(background, text);
}
