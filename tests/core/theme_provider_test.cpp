/*
 * Checks ThemeProvider against a SettingsStore. At construction it reads the theme mode, colour
 * index, view mode, header style and font scale, falling back for missing, unknown or out-of-range
 * values and for the older plain-sections flag. Each setter must write its key and emit changed()
 * once. A store whose writes throw must still leave the new choice in effect for the run. In
 * system mode, isDark must follow the system preference. ChangeCounter counts changed() so the
 * tests can check how many notifications fired.
 */
#include "core/config/setting_keys.h"
#include "core/theme/theme_provider.h"
#include "core/utils/settings_store.h"

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

// Counts the changed() notifications of a provider.
struct ChangeCounter {
    explicit ChangeCounter(ThemeProvider& provider) {
        // The lambda captures this, so the counter must stay alive for as long as the provider can
        // emit.
        QObject::connect(&provider, &ThemeProvider::changed, [this] { ++count; });
    }
    int count = 0;
};

struct LoadCase {
    const char* name;
    std::function<void(SettingsStore&)> stored;
    AppThemeMode mode;
    AppColorTheme color;
    AppViewMode view;
    AppHeaderStyle header;
    double fontScale;
};

class ThemeProviderLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(ThemeProviderLoad, readsStoredValuesWithFallbacks) {
    const LoadCase& c = GetParam();
    MemorySettingsStore store;
    // The store is filled before the provider is built, because the provider reads its values when
    // it is constructed.
    c.stored(store);
    ThemeProvider provider(store);
    EXPECT_EQ(provider.themeMode(), c.mode);
    EXPECT_EQ(provider.colorTheme(), c.color);
    EXPECT_EQ(provider.viewMode(), c.view);
    EXPECT_EQ(provider.headerStyle(), c.header);
    // plainFixedSections is expected to be true exactly when the header style is softMatte.
    EXPECT_EQ(provider.plainFixedSections(), c.header == AppHeaderStyle::softMatte);
    EXPECT_DOUBLE_EQ(provider.fontScale(), c.fontScale);
}

void nothing(SettingsStore&) {}

// The keys are taken from SettingKeys, so the cases write under the same names the provider reads.
const QString kMode = SettingKeys::themeMode.key();
const QString kColor = SettingKeys::colorThemeIndex.key();
const QString kView = SettingKeys::dashboardViewMode.key();
const QString kHeader = SettingKeys::headerStyle.key();
const QString kPlain = SettingKeys::plainFixedSections.key();
const QString kScale = SettingKeys::fontScale.key();

INSTANTIATE_TEST_SUITE_P(
    Cases, ThemeProviderLoad,
    ::testing::Values(
        LoadCase{"defaults", nothing, AppThemeMode::light, AppColorTheme::navy,
                 AppViewMode::minimal, AppHeaderStyle::themePrimary, 1.0},
        LoadCase{"allStored",
                 [](SettingsStore& s) {
                     s.setString(kMode, QStringLiteral("system"));
                     // Colour index 8 must load as orange; in other cases 12 and -1 are out of
                     // range and fall back to navy.
                     s.setInt(kColor, 8);
                     s.setString(kView, QStringLiteral("standard"));
                     s.setString(kHeader, QStringLiteral("gradient"));
                     s.setReal(kScale, 1.15);
                 },
                 AppThemeMode::system, AppColorTheme::orange, AppViewMode::standard,
                 AppHeaderStyle::gradient, 1.15},
        LoadCase{"unknownTexts",
                 [](SettingsStore& s) {
                     // Texts are matched exactly, so "Dark", "huge" and "neon" are not recognised
                     // and each falls back to its default.
                     s.setString(kMode, QStringLiteral("Dark"));
                     s.setString(kView, QStringLiteral("huge"));
                     s.setString(kHeader, QStringLiteral("neon"));
                     s.setBool(kPlain, true); // ignored: the header style key is present
                 },
                 AppThemeMode::light, AppColorTheme::navy, AppViewMode::minimal,
                 AppHeaderStyle::themePrimary, 1.0},
        LoadCase{"indexTooLarge", [](SettingsStore& s) { s.setInt(kColor, 12); },
                 AppThemeMode::light, AppColorTheme::navy, AppViewMode::minimal,
                 AppHeaderStyle::themePrimary, 1.0},
        LoadCase{"indexNegative", [](SettingsStore& s) { s.setInt(kColor, -1); },
                 AppThemeMode::light, AppColorTheme::navy, AppViewMode::minimal,
                 AppHeaderStyle::themePrimary, 1.0},
        LoadCase{"olderPlainKeyTrue", [](SettingsStore& s) { s.setBool(kPlain, true); },
                 AppThemeMode::light, AppColorTheme::navy, AppViewMode::minimal,
                 AppHeaderStyle::softMatte, 1.0},
        LoadCase{"olderPlainKeyFalse",
                 [](SettingsStore& s) {
                     // With no header style key, the older flag decides: false gives themePrimary,
                     // and true in the case above gives softMatte. Index 4 loads as crimson.
                     s.setBool(kPlain, false);
                     s.setString(kMode, QStringLiteral("dark"));
                     s.setInt(kColor, 4);
                 },
                 AppThemeMode::dark, AppColorTheme::crimson, AppViewMode::minimal,
                 AppHeaderStyle::themePrimary, 1.0},
        LoadCase{"unusableFontScale", [](SettingsStore& s) { s.setReal(kScale, 0.0); },
                 AppThemeMode::light, AppColorTheme::navy, AppViewMode::minimal,
                 AppHeaderStyle::themePrimary, 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

// Five setters give five notifications. softMatte also writes the older plain flag as true, and
// darkSlate writes it back as false, so the two keys stay in agreement.
TEST(ThemeProvider, storesEveryChangeUnderItsKey) {
    MemorySettingsStore store;
    ThemeProvider provider(store);
    ChangeCounter spy(provider);

    provider.setThemeMode(AppThemeMode::dark);
    provider.setColorTheme(AppColorTheme::teal);
    provider.setViewMode(AppViewMode::compact);
    provider.setFontScale(1.15);
    provider.setHeaderStyle(AppHeaderStyle::softMatte);
    EXPECT_EQ(spy.count, 5);
    EXPECT_EQ(store.getString(kMode), QStringLiteral("dark"));
    // teal is stored as colour index 6.
    EXPECT_EQ(store.getInt(kColor), 6);
    EXPECT_EQ(store.getString(kView), QStringLiteral("compact"));
    EXPECT_EQ(store.getReal(kScale), 1.15);
    EXPECT_EQ(store.getString(kHeader), QStringLiteral("softMatte"));
    EXPECT_EQ(store.getBool(kPlain), true);

    provider.setHeaderStyle(AppHeaderStyle::darkSlate);
    EXPECT_EQ(store.getString(kHeader), QStringLiteral("darkSlate"));
    EXPECT_EQ(store.getBool(kPlain), false);

    // A second provider over the same store comes back with the same choices.
    ThemeProvider reloaded(store);
    EXPECT_EQ(reloaded.themeMode(), AppThemeMode::dark);
    EXPECT_EQ(reloaded.colorTheme(), AppColorTheme::teal);
    EXPECT_EQ(reloaded.viewMode(), AppViewMode::compact);
    EXPECT_EQ(reloaded.headerStyle(), AppHeaderStyle::darkSlate);
    EXPECT_DOUBLE_EQ(reloaded.fontScale(), 1.15);
}

// A store whose writes fail, as a full disk or a read-only settings file would.
class FailingStore : public MemorySettingsStore {
public:
    // Every write throws while reads still go to the empty memory store, so nothing is ever saved.
    void setString(const QString&, const QString&) override { fail(); }
    void setBool(const QString&, bool) override { fail(); }
    void setInt(const QString&, qint64) override { fail(); }
    void setReal(const QString&, double) override { fail(); }

private:
    [[noreturn]] static void fail() { throw std::runtime_error("settings are read-only"); }
};

// The setters must not let the exception escape, must still emit, and must keep the new header
// style and mode in memory for this run.
TEST(ThemeProvider, failedStoreKeepsTheChangeForThisRun) {
    FailingStore store;
    ThemeProvider provider(store);
    ChangeCounter spy(provider);
    provider.setHeaderStyle(AppHeaderStyle::softMatte);
    provider.setThemeMode(AppThemeMode::dark);
    EXPECT_EQ(spy.count, 2);
    EXPECT_EQ(provider.headerStyle(), AppHeaderStyle::softMatte);
    EXPECT_TRUE(provider.plainFixedSections());
    EXPECT_TRUE(provider.isDark());
}

TEST(ThemeProvider, systemModeFollowsTheSystemPreference) {
    MemorySettingsStore store;
    ThemeProvider provider(store);
    provider.setSystemPrefersDark(true);
    // The spy is attached only after this call, so the count below covers only what happens once
    // system mode is on.
    EXPECT_FALSE(provider.isDark()); // light mode ignores the system

    ChangeCounter spy(provider);
    provider.setThemeMode(AppThemeMode::system);
    EXPECT_TRUE(provider.isDark());
    provider.setSystemPrefersDark(false);
    EXPECT_FALSE(provider.isDark());
    EXPECT_FALSE(provider.currentTheme().isDark);
    // Two notifications: one for switching to system mode, and one for the preference change while
    // that mode is on.
    EXPECT_EQ(spy.count, 2);
}

} // namespace
