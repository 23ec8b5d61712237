/*
 * Holds the user's appearance choices. The constructor reads them from the settings store; a
 * missing or unreadable key keeps the member's default. Each setter updates its member, emits
 * changed and only then writes the store, through store(), which logs a std::exception instead of
 * passing it on. isDark and currentTheme derive the theme on demand from these members and the
 * system preference.
 */
#include "core/theme/theme_provider.h"

#include "core/config/setting_keys.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/settings_store.h"

#include <cmath>
#include <exception>

namespace {

// A store that throws must not take the change back: the value stays for this run.
template <typename Write> void store(Write&& write) {
    // Only std::exception is caught and logged; anything else thrown by the write propagates to
    // the setter's caller.
    try {
        write();
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("ThemeProvider save error"), QString::fromUtf8(error.what()));
    }
}

} // namespace

ThemeProvider::ThemeProvider(SettingsStore& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings) {
    // The changed signal emitted by load here cannot reach connections made after construction.
    load();
}

// An absent key keeps the member's initial value, and a stored value that does not parse falls
// back to the same default. An exception stops the reading: keys read before it keep their stored
// values and the rest keep defaults.
void ThemeProvider::load() {
    try {
        if (auto text = m_settings.find(SettingKeys::themeMode))
            m_themeMode = Appearance::themeModeFromName(*text).value_or(AppThemeMode::light);
        if (auto index = m_settings.find(SettingKeys::colorThemeIndex))
            m_colorTheme = Appearance::colorThemeAt(*index).value_or(AppColorTheme::navy);
        if (auto text = m_settings.find(SettingKeys::dashboardViewMode))
            m_viewMode = Appearance::viewModeFromName(*text).value_or(AppViewMode::minimal);
        // A missing header style falls back to the older flag: for example, plainFixedSections
        // true gives softMatte and false gives themePrimary.
        if (auto text = m_settings.find(SettingKeys::headerStyle)) {
            m_headerStyle =
                Appearance::headerStyleFromName(*text).value_or(AppHeaderStyle::themePrimary);
        } else {
            // Older versions stored only whether the fixed sections were plain.
            m_headerStyle = m_settings.value(SettingKeys::plainFixedSections)
                                ? AppHeaderStyle::softMatte
                                : AppHeaderStyle::themePrimary;
        }
        // Rejects NaN, infinities, zero and negative values, which keeps 1.0: for example, a
        // stored 0 loads as 1.0.
        if (auto scale = m_settings.find(SettingKeys::fontScale);
            scale && std::isfinite(*scale) && *scale > 0)
            m_fontScale = *scale;
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("ThemeProvider load error"), QString::fromUtf8(error.what()));
    }
    // Emitted even when loading failed part way, so observers always get one notice.
    Q_EMIT changed();
}

// Emits only when the change can alter the theme in effect, that is, in system mode.
void ThemeProvider::setSystemPrefersDark(bool dark) {
    if (m_systemPrefersDark == dark)
        return;
    m_systemPrefersDark = dark;
    if (m_themeMode == AppThemeMode::system)
        Q_EMIT changed();
}

bool ThemeProvider::isDark() const {
    switch (m_themeMode) {
    case AppThemeMode::dark:
        return true;
    case AppThemeMode::system:
        return m_systemPrefersDark;
    case AppThemeMode::light:
        break;
    }
    return false;
}

AppTheme ThemeProvider::currentTheme() const {
    const QColor accent = Appearance::color(m_colorTheme);
    return isDark() ? AppTheme::darkTheme(accent, m_headerStyle)
                    : AppTheme::lightTheme(accent, m_headerStyle);
}

// The setters do not compare with the current value, so they emit and store even when nothing
// changes.
void ThemeProvider::setThemeMode(AppThemeMode mode) {
    m_themeMode = mode;
    Q_EMIT changed();
    store([&] { m_settings.set(SettingKeys::themeMode, Appearance::name(mode)); });
}

void ThemeProvider::setColorTheme(AppColorTheme theme) {
    m_colorTheme = theme;
    Q_EMIT changed();
    store([&] { m_settings.set(SettingKeys::colorThemeIndex, Appearance::index(theme)); });
}

void ThemeProvider::setViewMode(AppViewMode mode) {
    m_viewMode = mode;
    Q_EMIT changed();
    store([&] { m_settings.set(SettingKeys::dashboardViewMode, Appearance::name(mode)); });
}

void ThemeProvider::setHeaderStyle(AppHeaderStyle style) {
    m_headerStyle = style;
    Q_EMIT changed();
    store([&] {
        m_settings.set(SettingKeys::headerStyle, Appearance::name(style));
        // Writes the older flag too, so it stays in step with the header style that load would
        // otherwise fall back to.
        m_settings.set(SettingKeys::plainFixedSections, style == AppHeaderStyle::softMatte);
    });
}

void ThemeProvider::setFontScale(double scale) {
    m_fontScale = scale;
    Q_EMIT changed();
    // The scale is not checked here. A non-finite or non-positive value takes effect now, but load
    // discards it at the next start.
    store([&] { m_settings.set(SettingKeys::fontScale, scale); });
}
