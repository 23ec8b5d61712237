/*
 * Keeps the whole application styled by the current theme. On construction it installs
 * DesktopStyle, loads bundled fonts, records the unscaled base font and subscribes to
 * ThemeProvider::changed. Each apply regenerates the style sheet; only when that sheet differs
 * from the last one does it set the scaled font, palette and sheet. Before that, it cross-fades a
 * snapshot of the animated window.
 */
#include "ui/style/theme_applier.h"

#include "core/theme/theme_provider.h"
#include "ui/style/desktop_style.h"
#include "ui/style/focus_ring.h"
#include "ui/style/theme_style.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QStyle>

namespace {

// Fonts shipped in a "fonts" folder beside the program: the Windows build brings Noto Sans,
// which Windows does not have. Linux installs them as packages and has no such folder.
void loadFontsBesideProgram() {
    // The path is relative to the executable's folder. A missing folder yields an empty list, so
    // nothing is loaded.
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    const QStringList files =
        folder.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files);
    for (const QString& file : files)
        QFontDatabase::addApplicationFont(folder.filePath(file));
}

} // namespace

ThemeApplier::ThemeApplier(ThemeProvider& theme, QObject* parent)
    : QObject(parent)
    , m_theme(theme) {
    QApplication::setStyle(new DesktopStyle);
    loadFontsBesideProgram();
    // Read after the bundled fonts load and before any apply changes the application font, so
    // every later scale starts from this unscaled font.
    m_baseFont = QApplication::font();
    m_baseFont.setFamilies({QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans"),
                            QStringLiteral("Noto Color Emoji")});
    connect(&m_theme, &ThemeProvider::changed, this, &ThemeApplier::apply);
    new FocusRing(this);
    apply();
}

void ThemeApplier::apply() {
    const AppTheme theme = m_theme.currentTheme();
    const double scale = m_theme.fontScale();
    QString sheet = Style::styleSheet(theme, scale);
    // An unchanged sheet returns before touching the font or palette as well.
    if (sheet == m_appliedSheet)
        return;
    // Runs before the new sheet is set so that the grab still shows the old look. It is skipped on
    // the first apply, while m_appliedSheet is empty.
    if (m_window && m_window->isVisible() && !m_appliedSheet.isEmpty())
        fadeOut(m_window);

    QFont font = m_baseFont;
    // Example: at scale 1.25, 14 × 1.25 = 17.5, which rounds to 18 px.
    font.setPixelSize(Style::scaledPx(Style::kBodyPx, scale));
    QApplication::setFont(font);
    QApplication::setPalette(Style::palette(theme));
    qApp->setStyleSheet(sheet);
    m_appliedSheet = std::move(sheet);
}

void ThemeApplier::fadeOut(QWidget* window) {
    // A picture of the old look on top, fading away while the new one shows through.
    auto* overlay = new QLabel(window);
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay->setPixmap(window->grab());
    overlay->setGeometry(window->rect());
    auto* effect = new QGraphicsOpacityEffect(overlay);
    overlay->setGraphicsEffect(effect);
    overlay->show();
    overlay->raise();
    auto* fade = new QPropertyAnimation(effect, "opacity", overlay);
    fade->setDuration(kFadeMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    // The effect and the animation are children of the overlay, so deleting the overlay at the end
    // frees all three.
    connect(fade, &QPropertyAnimation::finished, overlay, &QObject::deleteLater);
    fade->start();
}
