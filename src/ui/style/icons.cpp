/*
 * Draws icons as glyphs of a bundled icon font, addressed by ligature names that the font turns
 * into shapes. The font is registered once and its family reused by every font, icon and label
 * built here. GlyphIconEngine paints a name in fixed colours, and PaletteGlyphIconEngine builds
 * one from the application palette at each paint so it follows theme changes. Glyph labels are
 * reported to accessibility as unnamed graphics through a factory installed on first use. Spinner
 * and disc helpers paint directly with a QPainter.
 */
#include "ui/style/icons.h"

#include "core/utils/diagnostic_log.h"
#include "ui/style/colors.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {

// Built into the program (src/ui/style/fonts), so no installed copy is needed.
const QString kFontPath = QStringLiteral(":/fonts/MaterialIcons-Regular.ttf");

// Loaded once, on first use; empty when the font cannot be read.
const QString& loadedFamily() {
    // A function-local static runs its initialiser only once, so a failure is logged once and
    // later calls return the same empty family.
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(kFontPath);
        // A negative id means the font could not be added, so no family is asked for.
        const QStringList families =
            id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList{};
        if (families.isEmpty()) {
            logDiagnostic(QStringLiteral("Icon font load error"), kFontPath);
            return QString();
        }
        return families.first();
    }();
    return family;
}

class GlyphIconEngine : public QIconEngine {
public:
    GlyphIconEngine(QString name, QColor color, QColor checkedColor)
        : m_name(std::move(name))
        , m_color(std::move(color))
        , m_checkedColor(std::move(checkedColor)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        // The checked colour applies only to the On state and only when one was given; otherwise
        // the normal colour is used.
        QColor color = state == QIcon::On && m_checkedColor.isValid() ? m_checkedColor : m_color;
        if (mode == QIcon::Disabled)
            color.setAlphaF(color.alphaF() * 0.38f);
        painter->save();
        painter->setRenderHint(QPainter::TextAntialiasing);
        painter->setPen(color);
        // The pixel size is the rect's shorter side, so the glyph fills the square that fits.
        painter->setFont(Icons::font(qMin(rect.width(), rect.height())));
        painter->drawText(rect, Qt::AlignCenter, m_name);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // The pixmap has physical pixels for the scale and reports that ratio: 24x24 at scale 2
        // gives 48x48 pixels drawn at 24x24 logical size.
        QPixmap pixmap(size * scale);
        pixmap.setDevicePixelRatio(scale);
        // The pixmap starts with undefined content, so it is cleared to transparent before the
        // glyph is drawn.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override {
        return new GlyphIconEngine(m_name, m_color, m_checkedColor);
    }
    QString key() const override { return QStringLiteral("KavrelGlyph"); }

private:
    QString m_name;
    QColor m_color;
    QColor m_checkedColor;
};

// A glyph label is decoration: a screen reader should not read its ligature ("check_circle").
// It is exposed as an unnamed graphic unless the code gave it a real accessible name.
QAccessibleInterface* glyphAccessible(const QString& className, QObject* object) {
    // Returning null for every other object leaves Qt to build its usual interface.
    auto* label = qobject_cast<QLabel*>(object);
    if (className != u"QLabel" || !label || !label->property("iconGlyph").toBool())
        return nullptr;
    return new QAccessibleWidget(label, QAccessible::Graphic);
}

} // namespace

namespace Icons {

QString fontFamily() {
    return loadedFamily();
}

bool available() {
    return !loadedFamily().isEmpty();
}

QFont font(int pixelSize) {
    QFont font(loadedFamily());
    // A pixel size below 1 is raised to 1, since a font's pixel size must be positive.
    font.setPixelSize(qMax(1, pixelSize));
    // Without merging, characters are never drawn from a fallback font.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QIcon icon(const QString& name, const QColor& color, const QColor& checkedColor) {
    return QIcon(new GlyphIconEngine(name, color, checkedColor));
}

QLabel* label(const QString& name, int pixelSize, QWidget* parent) {
    auto* glyph = new QLabel(parent);
    setGlyph(glyph, name, pixelSize);
    return glyph;
}

void markDecorative(QLabel* label) {
    // The factory is installed on the first call only, through a static's one-time initialiser.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(glyphAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled)
    label->setProperty("iconGlyph", true);
    // Setting the text may already have made (and cached) the plain label's interface.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(label);
    if (made && made->role() != QAccessible::Graphic)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void setGlyph(QLabel* label, const QString& name, int pixelSize, const QColor& color) {
    // The label is marked before its text is set, which keeps the ligature name from being read
    // out.
    markDecorative(label);
    label->setFont(font(pixelSize));
    label->setText(name);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(pixelSize, pixelSize);
    // An invalid colour leaves the label's inherited colour. Otherwise the colour is set both in
    // the palette, for code that reads it, and in a style sheet, which takes precedence over any
    // inherited style-sheet colour.
    if (color.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::cssColor(color)));
    }
}

QString categoryIconName(const QString& iconKey) {
    static const QHash<QString, QString> names{
        {QStringLiteral("directions_car"), QStringLiteral("directions_car")},
        {QStringLiteral("home"), QStringLiteral("home")},
        {QStringLiteral("psychology"), QStringLiteral("auto_awesome")},
        {QStringLiteral("psych"), QStringLiteral("auto_awesome")},
        {QStringLiteral("auto_awesome"), QStringLiteral("auto_awesome")},
        {QStringLiteral("subscriptions"), QStringLiteral("subscriptions")},
        {QStringLiteral("receipt"), QStringLiteral("receipt_long")},
        {QStringLiteral("build"), QStringLiteral("build_circle")},
        {QStringLiteral("credit_card"), QStringLiteral("credit_card")},
    };
    // Keys not in the table, including empty ones, fall back to the generic category glyph;
    // several stored keys share one glyph.
    return names.value(iconKey, QStringLiteral("category"));
}

QIcon spinner(int angle, int pixelSize, qreal devicePixelRatio, const QColor& color) {
    // The pixmap is built at the device pixel ratio so the arc stays sharp on high-density
    // screens.
    QPixmap pixmap(QSize(pixelSize, pixelSize) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 2.2);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Qt arc angles are in sixteenths of a degree. A 270-degree arc starts at minus angle, so a
    // growing angle turns it clockwise. The 2.5 px inset keeps the 2.2 px pen inside the pixmap.
    painter.drawArc(QRectF(2.5, 2.5, pixelSize - 5, pixelSize - 5), -angle * 16, 270 * 16);
    painter.end();
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    // The same pixmap is given for Disabled so a disabled button shows the spinner undimmed rather
    // than a generated greyed copy.
    icon.addPixmap(pixmap, QIcon::Disabled);
    return icon;
}

} // namespace Icons

namespace {

class PaletteGlyphIconEngine : public QIconEngine {
public:
    PaletteGlyphIconEngine(QString name, QPalette::ColorRole role)
        : m_name(std::move(name))
        , m_role(role) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        current().paint(painter, rect, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return current().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return current().scaledPixmap(size, mode, state, scale);
    }
    QIconEngine* clone() const override { return new PaletteGlyphIconEngine(m_name, m_role); }
    QString key() const override { return QStringLiteral("KavrelPaletteGlyph"); }

private:
    GlyphIconEngine current() const {
        // The colour is read from the application palette at each call, so a theme change is
        // picked up on the next paint without rebuilding the icon.
        return GlyphIconEngine(m_name, QGuiApplication::palette().color(m_role), {});
    }

    QString m_name;
    QPalette::ColorRole m_role;
};

} // namespace

namespace Icons {

QIcon icon(const QString& name, QPalette::ColorRole role) {
    return QIcon(new PaletteGlyphIconEngine(name, role));
}

// The disc is filled with the colour at fillOpacity and the glyph drawn at full colour. The
// painter's pen, brush and font are left changed for the caller.
void paintDisc(QPainter& painter, const QRectF& disc, const QString& name, int pixelSize,
               const QColor& color, double fillOpacity) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::withOpacity(color, fillOpacity));
    painter.drawEllipse(disc);
    painter.setPen(color);
    painter.setFont(font(pixelSize));
    painter.drawText(disc, Qt::AlignCenter, name);
}

} // namespace Icons
