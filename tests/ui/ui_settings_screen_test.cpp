/*
 * Tests the appearance settings screen against a ThemeProvider backed by an in-memory settings
 * store. Each preset tile sets theme mode, accent colour and header style, and is ticked whenever
 * all three match, even without a tap. View mode, font scale and the other controls write through
 * the provider into the store, and a second provider over the same store reads them back. The font
 * slider has two stops, and with ThemeApplier active a click on the track jumps the handle. An
 * already-open screen restyles when the theme changes.
 */
#include "core/theme/appearance_presets.h"
#include "core/theme/theme_provider.h"
#include "core/utils/settings_store.h"
#include "ui/settings/categories_screen.h"
#include "ui/settings/ui_settings_screen.h"
#include "ui/style/theme_applier.h"
#include "ui/widgets/choice_tile.h"
#include "ui/widgets/option_row.h"

#include "ui_fixture.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QTest>

namespace {

// Members initialize in declaration order: settings, then theme reading from it, then screen
// driven by theme. The constructor shows the screen so clicks and geometry are live.
class UiSettingsScreenTest : public UiFixture {
protected:
    UiSettingsScreenTest() {
        screen.resize(700, 900);
        screen.show();
    }
    // Collects ticked tiles in AppearancePresets::all() order, which the two-preset expectation
    // below relies on.
    QList<AppearancePreset> ticked() const {
        QList<AppearancePreset> result;
        for (AppearancePreset preset : AppearancePresets::all()) {
            if (screen.presetTile(preset)->isSelected())
                result.append(preset);
        }
        return result;
    }

    MemorySettingsStore settings;
    ThemeProvider theme{settings};
    UiSettingsScreen screen{theme};
};

TEST_F(UiSettingsScreenTest, PresetsApplyTheirThreeChoicesAndTickWhatMatches) {
    // The default appearance counts as "Modern Renkli" without a tap.
    EXPECT_EQ(ticked(), QList<AppearancePreset>{AppearancePreset::modernColorful});
    // View mode and font scale are set away from the defaults first, to show that a preset leaves
    // them unchanged.
    theme.setViewMode(AppViewMode::standard);
    theme.setFontScale(ThemeProvider::kLargeFontScale);

    screen.presetTile(AppearancePreset::nightSlate)->click();
    EXPECT_EQ(theme.themeMode(), AppThemeMode::dark);
    EXPECT_EQ(theme.colorTheme(), AppColorTheme::purple);
    EXPECT_EQ(theme.headerStyle(), AppHeaderStyle::darkSlate);
    EXPECT_EQ(theme.viewMode(), AppViewMode::standard);
    EXPECT_EQ(theme.fontScale(), ThemeProvider::kLargeFontScale);
    EXPECT_EQ(ticked(), QList<AppearancePreset>{AppearancePreset::nightSlate});
    EXPECT_TRUE(screen.themeModeButton(AppThemeMode::dark)->isChecked());
    EXPECT_TRUE(screen.accentChip(AppColorTheme::purple)->isSelected());
    EXPECT_TRUE(screen.headerStyleRow(AppHeaderStyle::darkSlate)->isSelected());

    // Breaking a condition removes the tick at once.
    screen.themeModeButton(AppThemeMode::light)->click();
    // Light mode no longer matches nightSlate's dark condition, and no other preset matches purple
    // with darkSlate, so nothing stays ticked.
    EXPECT_TRUE(ticked().isEmpty());

    // Green in light mode with the vivid header: two presets match.
    screen.presetTile(AppearancePreset::emeraldFinance)->click();
    // emeraldFinance's three choices also satisfy modernColorful's conditions, so both tiles are
    // ticked.
    EXPECT_EQ(ticked(), (QList<AppearancePreset>{AppearancePreset::emeraldFinance,
                                                 AppearancePreset::modernColorful}));
    // A second tap on a chosen tile keeps it.
    screen.presetTile(AppearancePreset::emeraldFinance)->click();
    EXPECT_TRUE(screen.presetTile(AppearancePreset::emeraldFinance)->isSelected());
}

TEST_F(UiSettingsScreenTest, EveryControlCallsItsSetterAndTheChoiceIsStored) {
    screen.headerStyleRow(AppHeaderStyle::softMatte)->radio()->click();
    screen.accentChip(AppColorTheme::sunset)->click();
    screen.viewModeRow(AppViewMode::compact)->radio()->click();
    screen.themeModeButton(AppThemeMode::system)->click();
    EXPECT_TRUE(screen.viewModeRow(AppViewMode::compact)->isSelected());
    EXPECT_FALSE(screen.viewModeRow(AppViewMode::minimal)->isSelected());

    // A new provider over the same store sees every choice, which shows the setters persisted
    // rather than only changing in memory.
    ThemeProvider restarted(settings);
    EXPECT_EQ(restarted.headerStyle(), AppHeaderStyle::softMatte);
    EXPECT_EQ(restarted.colorTheme(), AppColorTheme::sunset);
    EXPECT_EQ(restarted.viewMode(), AppViewMode::compact);
    EXPECT_EQ(restarted.themeMode(), AppThemeMode::system);
}

TEST_F(UiSettingsScreenTest, FontSliderHasTwoStops) {
    QSlider* slider = screen.fontSlider();
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 1);
    EXPECT_EQ(screen.fontScaleText(), QStringLiteral("Standart (%100)"));
    slider->setValue(1);
    // Stop 1 maps to a scale of 1.15 and stop 0 to 1.0; the label shows the same scale as a
    // percentage.
    EXPECT_DOUBLE_EQ(theme.fontScale(), 1.15);
    EXPECT_EQ(screen.fontScaleText(), QStringLiteral("Büyük (%115)"));
    slider->setValue(0);
    EXPECT_DOUBLE_EQ(theme.fontScale(), 1.0);
    EXPECT_EQ(screen.fontScaleText(), QStringLiteral("Standart (%100)"));
}

// With the program's style a click on the track puts the handle there, as desktop sliders do.
TEST_F(UiSettingsScreenTest, AClickOnTheFontSlidersTrackMovesItThere) {
    ThemeApplier applier(theme);
    // A style hint of Qt::LeftButton means a left click on the groove moves the handle to that
    // point instead of stepping a page.
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_Slider_AbsoluteSetButtons),
              int(Qt::LeftButton));
    QSlider* slider = screen.fontSlider();
    ASSERT_EQ(slider->value(), 0);
    // Four pixels from the right edge at mid-height; with a 0..1 range that point maps to stop 1.
    const QPoint nearEnd(slider->width() - 4, slider->height() / 2);
    QTest::mouseClick(slider, Qt::LeftButton, {}, nearEnd);
    EXPECT_EQ(slider->value(), 1);
    EXPECT_DOUBLE_EQ(theme.fontScale(), 1.15);
}

TEST_F(UiSettingsScreenTest, AChangeReachesAScreenThatIsAlreadyOpen) {
    ThemeApplier applier(theme);
    CategoriesScreen open(repository);
    open.resize(500, 600);
    open.show();
    // Lets the open screen take the light style before its colour and font size are sampled.
    QApplication::processEvents();
    const QColor lightPage = open.palette().color(QPalette::Window);
    const int lightFont = open.font().pixelSize();

    screen.themeModeButton(AppThemeMode::dark)->click();
    screen.fontSlider()->setValue(1);
    QApplication::processEvents();
    EXPECT_NE(open.palette().color(QPalette::Window), lightPage);
    // A dark page colour must have a lightness under 60 on Qt's 0 to 255 scale, not merely differ
    // from the light one.
    EXPECT_LT(open.palette().color(QPalette::Window).lightness(), 60);
    EXPECT_GT(open.font().pixelSize(), lightFont);
    // This fixture has no TearDown, so the application-wide stylesheet left by ThemeApplier is
    // cleared here.
    qApp->setStyleSheet(QString());
}

} // namespace
