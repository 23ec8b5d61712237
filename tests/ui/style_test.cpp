#include "core/theme/theme_provider.h"
#include "core/utils/settings_store.h"
#include "ui/help/help_and_eula_screen.h"
#include "ui/style/colors.h"
#include "ui/style/icons.h"
#include "ui/style/snack.h"
#include "ui/style/theme_applier.h"
#include "ui/style/theme_style.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace {

TEST(ThemeApplier, fontScaleReachesScreensAlreadyOpen) {
    MemorySettingsStore settings;
    ThemeProvider theme(settings);
    ThemeApplier applier(theme);
    HelpAndEulaScreen screen;
    screen.resize(900, 700);
    screen.show();
    QApplication::processEvents();
    auto* title = screen.findChild<QLabel*>(QStringLiteral("screenTitle"));
    auto* body = screen.findChildren<QLabel*>().last();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font().pixelSize(), 17);
    EXPECT_EQ(body->font().pixelSize(), Style::kBodyPx);

    theme.setFontScale(ThemeProvider::kLargeFontScale);
    QApplication::processEvents();
    EXPECT_EQ(title->font().pixelSize(), 20); // 17 * 1.15, rounded
    EXPECT_EQ(body->font().pixelSize(), 16);  // 14 * 1.15, rounded

    theme.setFontScale(1.0);
    QApplication::processEvents();
    EXPECT_EQ(title->font().pixelSize(), 17);
}

TEST(ThemeApplier, paletteFollowsModeAndAccent) {
    MemorySettingsStore settings;
    ThemeProvider theme(settings);
    ThemeApplier applier(theme);
    theme.setHeaderStyle(AppHeaderStyle::softMatte);
    theme.setThemeMode(AppThemeMode::dark);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgb(), 0xFF0F172Au);
    theme.setThemeMode(AppThemeMode::light);
    theme.setColorTheme(AppColorTheme::green);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgb(), 0xFFFFFFFFu);
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight),
              Appearance::color(AppColorTheme::green));
}

// The icon font draws a ligature name as one glyph, not as the letters of the name.
TEST(Icons, ligatureNamesDrawOneGlyph) {
    ASSERT_TRUE(Icons::available());
    const QFontMetrics metrics(Icons::font(24));
    for (const char* name : {"directions_car", "calendar_month", "help_outline", "sync_alt"})
        EXPECT_LE(metrics.horizontalAdvance(QLatin1String(name)), 26) << name;

    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Icons::icon(QStringLiteral("home"), Qt::red).paint(&painter, image.rect());
    painter.end();
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red += qAlpha(image.pixel(x, y)) > 128 && qRed(image.pixel(x, y)) > 200;
    EXPECT_GT(red, 100);
}

// The icon font is the program's own: with no installed font at all (the ctest entry
// icons_without_installed_fonts hides the font folders) a circle is still drawn as a disc,
// not as the letters of "circle" in some fallback font, or as nothing.
TEST(Icons, drawnFromTheBuiltInFont) {
    if (qEnvironmentVariableIsSet("KAVREL_TEST_NO_INSTALLED_FONTS")) {
        // Asked before the icon font is loaded: the system has no copy of it.
        ASSERT_FALSE(QFontDatabase::families().contains(QStringLiteral("Material Icons")));
        ASSERT_FALSE(QFile::exists(QStringLiteral(
            "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf")));
    }
    const int size = 48;
    std::unique_ptr<QLabel> glyph(Icons::label(QStringLiteral("circle"), size));
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    glyph->setPalette(palette);
    glyph->setAutoFillBackground(true);
    const QImage image = glyph->grab().toImage();
    ASSERT_EQ(image.width(), size);

    QRect ink;
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                ink |= QRect(x, y, 1, 1);
                ++inked;
            }
        }
    }
    ASSERT_FALSE(ink.isEmpty()) << "nothing drawn";
    // A disc: about as wide as high and filling most of its box; letters are neither.
    EXPECT_NEAR(double(ink.width()) / ink.height(), 1.0, 0.15)
        << ink.width() << "x" << ink.height();
    EXPECT_GT(inked, ink.width() * ink.height() * 2 / 3);
    EXPECT_GT(ink.width(), size / 2);
}

TEST(Icons, categoryKeys) {
    EXPECT_EQ(Icons::categoryIconName(QStringLiteral("psych")), QStringLiteral("auto_awesome"));
    EXPECT_EQ(Icons::categoryIconName(QStringLiteral("receipt")), QStringLiteral("receipt_long"));
    EXPECT_EQ(Icons::categoryIconName(QStringLiteral("build")), QStringLiteral("build_circle"));
    EXPECT_EQ(Icons::categoryIconName(QStringLiteral("nope")), QStringLiteral("category"));
}

TEST(Snack, oneBarAtTheBottomOfTheHostReplacedByTheNext) {
    QWidget window;
    window.resize(800, 600);
    auto* content = new QWidget(&window);
    content->setGeometry(0, 0, 800, 540); // a bottom bar below it
    Snack::markHost(content);
    auto* inner = new QWidget(content);
    window.show();

    QLabel* first = Snack::show(inner, QStringLiteral("Kaydedildi"), SnackKind::success);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parentWidget(), content);
    EXPECT_LE(first->geometry().bottom(), 540);
    EXPECT_EQ(first->property("snackColor").value<QColor>(), AppColors::success);

    QLabel* second = Snack::show(inner, QStringLiteral("Hata"), SnackKind::errorDark, 5000);
    EXPECT_EQ(Snack::current(inner), second);
    EXPECT_EQ(second->property("snackColor").value<QColor>(), AppColors::errorDark);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(content->findChildren<QLabel*>().size(), 1);
}

// A floating button or a dialog's buttons stay usable: the bar goes above them.
TEST(Snack, barStaysClearOfWhatMustStayUsable) {
    QWidget window;
    window.resize(400, 600);
    Snack::markHost(&window);
    auto* fab = new QWidget(&window);
    fab->setGeometry(330, 530, 56, 56); // bottom right, over where the bar would go
    Snack::keepClear(fab);
    window.show();

    QLabel* bar = Snack::show(&window, QStringLiteral("Ödeme kaydedildi"), SnackKind::success);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->geometry().intersects(fab->geometry()));
    EXPECT_LT(bar->geometry().bottom(), fab->geometry().top());

    fab->hide(); // nothing in the way: back at the bottom
    window.resize(400, 601);
    QApplication::processEvents();
    EXPECT_GT(bar->geometry().bottom(), fab->geometry().top());
}

TEST(AppColors, dayColourBands) {
    // Red #E53935, orange #FF9800, green #43A047.
    EXPECT_EQ(AppColors::dayColor(-3), QColor(0xE53935));
    EXPECT_EQ(AppColors::dayColor(7), QColor(0xE53935));
    EXPECT_EQ(AppColors::dayColor(8), QColor(0xFF9800));
    EXPECT_EQ(AppColors::dayColor(30), QColor(0xFF9800));
    EXPECT_EQ(AppColors::dayColor(31), QColor(0x43A047));
}

} // namespace

TEST(FocusRing, ShowsAroundAButtonReachedByKeyboardOnly) {
    MemorySettingsStore settings;
    ThemeProvider theme(settings);
    ThemeApplier applier(theme); // installs the ring
    const auto plainLook = qScopeGuard([] {
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    });
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* chip = new QPushButton(QStringLiteral("Bekleyenler"), &window);
    chip->setCheckable(true);
    auto* other = new QPushButton(QStringLiteral("Ödenenler"), &window);
    layout->addWidget(chip);
    layout->addWidget(other);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    other->setFocus(Qt::MouseFocusReason); // the window gave its first button the focus
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("focusRing")), nullptr);
    chip->setFocus(Qt::TabFocusReason);
    QWidget* ring = window.findChild<QWidget*>(QStringLiteral("focusRing"));
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->isVisible());
    EXPECT_TRUE(ring->geometry().contains(chip->geometry()));
    // It follows the keyboard to the next button and goes when the mouse gives the focus.
    other->setFocus(Qt::BacktabFocusReason);
    EXPECT_TRUE(ring->isVisible());
    EXPECT_TRUE(ring->geometry().contains(other->geometry()));
    chip->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(ring->isVisible());
}
