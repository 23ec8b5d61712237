/*
 * Checks the colours and fixed sizes that AppTheme produces for the fixed accent 1565C0 in light
 * and dark modes and in several header styles. Each ThemeCase row holds the expected ARGB values
 * for one mode and style, and the parameterised test compares every field against them. The same
 * test also checks the sizes every theme shares: a navigation bar of 60, a card radius of 10 and a
 * 17 point, weight 700 title. A separate test covers the gradient header's end colour.
 */
#include "core/theme/app_theme.h"

#include <gtest/gtest.h>

namespace {

// The theme's primary colour must equal this accent in every case.
const QColor kAccent = QColor::fromRgb(0x1565C0);

// Comparing rgba() values checks all four channels as one number, so a translucent colour such as
// 0x2E1565C0 must match its alpha exactly, and a failure prints the whole value.
QRgb argb(const QColor& color) {
    return color.rgba();
}

// One expected theme: colours are written as 0xAARRGGBB, elevations in the units the theme uses.
struct ThemeCase {
    const char* name;
    bool dark;
    AppHeaderStyle style;
    QRgb header;
    QRgb headerForeground;
    double headerElevation;
    QRgb navigation;
    QRgb indicator;
    QRgb card;
    QRgb cardShadow;
    double cardElevation;
    QRgb cardBorder;
    QRgb page;
    QRgb surface;
};

class AppThemeColors : public ::testing::TestWithParam<ThemeCase> {};

TEST_P(AppThemeColors, matchTheTables) {
    const ThemeCase& c = GetParam();
    // The dark flag chooses between the two factory functions; the header style is passed through
    // unchanged.
    const AppTheme theme =
        c.dark ? AppTheme::darkTheme(kAccent, c.style) : AppTheme::lightTheme(kAccent, c.style);
    EXPECT_EQ(theme.isDark, c.dark);
    EXPECT_EQ(argb(theme.primary), argb(kAccent));
    EXPECT_EQ(argb(theme.headerBackground), c.header);
    EXPECT_EQ(argb(theme.headerForeground), c.headerForeground);
    EXPECT_DOUBLE_EQ(theme.headerElevation, c.headerElevation);
    EXPECT_EQ(argb(theme.navigationBackground), c.navigation);
    EXPECT_EQ(theme.navigationBarHeight, 60);
    EXPECT_EQ(argb(theme.navigationIndicator), c.indicator);
    EXPECT_EQ(argb(theme.cardColor), c.card);
    EXPECT_EQ(argb(theme.cardShadow), c.cardShadow);
    EXPECT_DOUBLE_EQ(theme.cardElevation, c.cardElevation);
    EXPECT_EQ(argb(theme.cardBorder), c.cardBorder);
    EXPECT_EQ(theme.cardRadius, 10);
    EXPECT_EQ(argb(theme.pageBackground), c.page);
    EXPECT_EQ(argb(theme.surface), c.surface);
    EXPECT_EQ(theme.headerTitlePointSize, 17);
    EXPECT_EQ(theme.headerTitleWeight, 700);
}

// Accent 1565C0 at 18 % (alpha 46) and 35 % (alpha 89); grey 9E9E9E at 15 %; white at 10 %.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppThemeColors,
    ::testing::Values(ThemeCase{"lightPrimary", false, AppHeaderStyle::themePrimary, 0xFF1565C0,
                                0xFFFFFFFF, 2, 0xFFFFFFFF, 0x2E1565C0, 0xFFFFFFFF, 0x14000000, 2,
                                0x269E9E9E, 0xFFF1F5F9, 0xFFFFFFFF},
                      ThemeCase{"lightSlate", false, AppHeaderStyle::darkSlate, 0xFF0F172A,
                                0xFFFFFFFF, 2, 0xFFFFFFFF, 0x2E1565C0, 0xFFFFFFFF, 0x14000000, 2,
                                0x269E9E9E, 0xFFF1F5F9, 0xFFFFFFFF},
                      ThemeCase{"lightSoft", false, AppHeaderStyle::softMatte, 0xFFF1F5F9,
                                0xFF0F172A, 0, 0xFFF1F5F9, 0xFFCBD5E1, 0xFFF8FAFC, 0x14000000, 0.5,
                                0xFFE2E8F0, 0xFFFFFFFF, 0xFFFFFFFF},
                      ThemeCase{"lightGradient", false, AppHeaderStyle::gradient, 0xFF1565C0,
                                0xFFFFFFFF, 2, 0xFFFFFFFF, 0x2E1565C0, 0xFFFFFFFF, 0x14000000, 2,
                                0x269E9E9E, 0xFFF1F5F9, 0xFFFFFFFF},
                      ThemeCase{"darkPrimary", true, AppHeaderStyle::themePrimary, 0xFF1565C0,
                                0xFFFFFFFF, 2, 0xFF18181B, 0x591565C0, 0xFF1E293B, 0x4D000000, 2,
                                0x1AFFFFFF, 0xFF09090B, 0xFF1E293B},
                      ThemeCase{"darkSlate", true, AppHeaderStyle::darkSlate, 0xFF090D16,
                                0xFFFFFFFF, 2, 0xFF18181B, 0x591565C0, 0xFF1E293B, 0x4D000000, 2,
                                0x1AFFFFFF, 0xFF09090B, 0xFF1E293B},
                      ThemeCase{"darkSoft", true, AppHeaderStyle::softMatte, 0xFF1E293B, 0xFFFFFFFF,
                                0, 0xFF1E293B, 0xFF334155, 0xFF1E293B, 0x4D000000, 0, 0xFF334155,
                                0xFF0F172A, 0xFF1E293B}),
    [](const auto& info) { return std::string(info.param.name); });

// A gradient header runs from the header colour to the accent at 78 % opacity: 0.78 × 255 = 198.9,
// which rounds to 199.
TEST(AppTheme, gradientRunsToTheAccentAt78Percent) {
    const AppTheme theme = AppTheme::lightTheme(kAccent, AppHeaderStyle::gradient);
    EXPECT_TRUE(theme.headerGradient);
    EXPECT_EQ(theme.headerGradientEnd.rgb(), kAccent.rgb());
    EXPECT_EQ(theme.headerGradientEnd.alpha(), 199);
    // Any other style, shown here with themePrimary, must not set the gradient flag.
    EXPECT_FALSE(AppTheme::lightTheme(kAccent, AppHeaderStyle::themePrimary).headerGradient);
}

} // namespace
