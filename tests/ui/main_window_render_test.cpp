// Renders the main window in every header style, light and dark, wide and narrow, and checks
// the header's colour in the picture. With KAVREL_SCREENSHOT_DIR set the pictures are kept.

#include "core/config/setting_keys.h"
#include "core/theme/theme_provider.h"
#include "core/utils/settings_store.h"
#include "data/repositories/payment_repository.h"
#include "support/test_services.h"
#include "ui/dashboard/dashboard_header.h"
#include "ui/help/help_and_eula_screen.h"
#include "ui/main_window/home_dashboard_screen.h"
#include "ui/style/theme_applier.h"
#include "ui/widgets/eula_dialog.h"
#include "ui/widgets/privacy_texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTabWidget>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

// Writes the picture as name.png into the folder named by the environment variable, and does
// nothing when that variable is unset or empty, so ordinary runs leave no files behind. The result
// of save is not checked, so a folder that cannot be written never fails a test.
void keep(const QImage& image, const QString& name) {
    const QString dir = qEnvironmentVariable("KAVREL_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// One parameter row. name is both the gtest name suffix, through the generator lambda at the
// instantiation, and the screenshot file name, so each row needs a distinct name made of letters,
// digits and underscores.
struct RenderCase {
    const char* name;
    AppThemeMode mode;
    AppHeaderStyle style;
    AppColorTheme color;
    int width;
};

class MainWindowRender : public ::testing::TestWithParam<RenderCase> {};

TEST_P(MainWindowRender, headerShowsTheThemeColour) {
    const RenderCase& c = GetParam();
    TestServices services;
    PaymentRepository& repository = services->repository();
    SettingsStore& settings = services->settings();
    settings.setBool(SettingKeys::eulaAccepted.key(), true);
    ThemeProvider theme(settings);
    ThemeApplier applier(theme);
    theme.setThemeMode(c.mode);
    theme.setHeaderStyle(c.style);
    theme.setColorTheme(c.color);

    HomeDashboardScreen screen(theme, repository, settings);
    // Wide cases get 720 pixels of height and narrower ones 760: 1280 gives 1280x720, while 600
    // and 420 are both 760 high.
    screen.resize(c.width, c.width >= 800 ? 720 : 760);
    screen.show();
    // Lets pending layout and paint events run so the grabbed picture shows the laid-out header.
    QApplication::processEvents();
    const QImage image = screen.grab().toImage();
    keep(image, QString::fromLatin1(c.name));

    const AppTheme expected = theme.currentTheme();
    DashboardHeader* header = screen.header();
    // The grabbed image is in device pixels, so a header-local point is mapped into screen
    // coordinates and then scaled. At a ratio of 2, with the header at the screen's origin, point
    // (1, 1) reads pixel (2, 2).
    const auto colorAt = [&](QPoint inHeader) {
        return image.pixelColor(header->mapTo(&screen, inHeader) * image.devicePixelRatio());
    };
    // The gradient has moved a little by the first pixel; plain headers are exact.
    const int tolerance = expected.headerGradient ? 3 : 0;
    const QColor start = colorAt(QPoint(1, 1));
    const QColor header0 = expected.headerBackground;
    EXPECT_NEAR(start.red(), header0.red(), tolerance) << c.name;
    EXPECT_NEAR(start.green(), header0.green(), tolerance) << c.name;
    EXPECT_NEAR(start.blue(), header0.blue(), tolerance) << c.name;
    // Only gradient headers check the far corner, two pixels in from the bottom-right. The
    // expected colour blends primary over pageBackground by the alpha of headerGradientEnd, with 6
    // levels of slack, and green is not compared. With primary red 200, page red 255 and alpha
    // 0.78, the expected red is 156 + 56.1 = 212.1.
    if (expected.headerGradient) {
        // The far corner is the accent at 78 % over the page: lighter in light mode, darker in
        // dark mode.
        const QColor end = colorAt(QPoint(header->width() - 2, header->height() - 2));
        const QColor page = expected.pageBackground;
        const double alpha = expected.headerGradientEnd.alphaF();
        EXPECT_NEAR(end.red(), expected.primary.red() * alpha + page.red() * (1 - alpha), 6);
        EXPECT_NEAR(end.blue(), expected.primary.blue() * alpha + page.blue() * (1 - alpha), 6);
    }
}

// Nine cases cover each of the four header styles in both light and dark mode, across widths of
// 1280, 600 and 420. The lambda makes each case's name its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainWindowRender,
    ::testing::Values(RenderCase{"light_wide", AppThemeMode::light, AppHeaderStyle::themePrimary,
                                 AppColorTheme::navy, 1280},
                      RenderCase{"dark_wide", AppThemeMode::dark, AppHeaderStyle::darkSlate,
                                 AppColorTheme::purple, 1280},
                      RenderCase{"light_narrow", AppThemeMode::light, AppHeaderStyle::gradient,
                                 AppColorTheme::blue, 420},
                      RenderCase{"light_soft_wide", AppThemeMode::light, AppHeaderStyle::softMatte,
                                 AppColorTheme::navy, 1280},
                      RenderCase{"light_slate_narrow", AppThemeMode::light,
                                 AppHeaderStyle::darkSlate, AppColorTheme::green, 600},
                      RenderCase{"light_gradient_wide", AppThemeMode::light,
                                 AppHeaderStyle::gradient, AppColorTheme::crimson, 1280},
                      RenderCase{"dark_primary_narrow", AppThemeMode::dark,
                                 AppHeaderStyle::themePrimary, AppColorTheme::teal, 420},
                      RenderCase{"dark_soft_wide", AppThemeMode::dark, AppHeaderStyle::softMatte,
                                 AppColorTheme::indigo, 1280},
                      RenderCase{"dark_gradient_wide", AppThemeMode::dark, AppHeaderStyle::gradient,
                                 AppColorTheme::orange, 1280}),
    [](const auto& info) { return std::string(info.param.name); });

// Starts from an empty in-memory store, shows the agreement dialog over a plain window, ticks its
// box and keeps a picture. It then shows the help screen on its first and second tab. ASSERT_NE
// ends the test before a null dialog could be used.
TEST(AgreementRender, dialogAndHelpScreen) {
    MemorySettingsStore settings;
    ThemeProvider theme(settings);
    ThemeApplier applier(theme);
    QWidget window;
    window.resize(1280, 720);
    window.show();
    EulaDialog* dialog = EulaDialog::checkAndShow(&window, settings);
    ASSERT_NE(dialog, nullptr);
    dialog->checkBox()->setChecked(true);
    QApplication::processEvents();
    keep(dialog->grab().toImage(), QStringLiteral("agreement_dialog"));

    HelpAndEulaScreen help;
    help.resize(900, 720);
    help.show();
    QApplication::processEvents();
    keep(help.grab().toImage(), QStringLiteral("help_guide"));
    help.tabs()->setCurrentIndex(1);
    QApplication::processEvents();
    keep(help.grab().toImage(), QStringLiteral("help_agreement"));
    EXPECT_EQ(help.tabs()->count(), 2);

    // The database is a plain SQLite file: no text may promise an encrypted one.
    QStringList texts = PrivacyTexts::paragraphs();
    for (QWidget* root : {static_cast<QWidget*>(&help), static_cast<QWidget*>(dialog)}) {
        for (QLabel* label : root->findChildren<QLabel*>())
            texts.append(label->text());
        for (QTextBrowser* browser : root->findChildren<QTextBrowser*>())
            texts.append(browser->toPlainText());
    }
    // std::as_const keeps the range loop from detaching the list. The phrases hold non-ASCII
    // letters, hence fromUtf8, and are matched ignoring case. A failure prints the offending text.
    for (const QString& text : std::as_const(texts)) {
        for (const char* claim : {"şifrelenmiş", "şifreli yerel", "şifreli veri"})
            EXPECT_FALSE(text.contains(QString::fromUtf8(claim), Qt::CaseInsensitive))
                << text.toStdString();
    }
}

} // namespace
