#pragma once

#include "core/theme/app_theme.h"
#include "core/theme/appearance.h"

#include <QObject>

class SettingsStore;

// The user's appearance choices, loaded from the settings store at construction and stored
// on every change. Observers are notified before the value is stored, so a failing store
// leaves the change in effect for this run.
class ThemeProvider : public QObject {
    Q_OBJECT

public:
    static constexpr double kLargeFontScale = 1.15;

    // The store must outlive the provider.
    explicit ThemeProvider(SettingsStore& settings, QObject* parent = nullptr);

    AppThemeMode themeMode() const { return m_themeMode; }
    AppColorTheme colorTheme() const { return m_colorTheme; }
    AppViewMode viewMode() const { return m_viewMode; }
    AppHeaderStyle headerStyle() const { return m_headerStyle; }
    bool plainFixedSections() const { return m_headerStyle == AppHeaderStyle::softMatte; }
    double fontScale() const { return m_fontScale; }

    // What the operating system prefers; only matters in system mode. The application wires
    // it to the platform's appearance setting.
    void setSystemPrefersDark(bool dark);
    bool systemPrefersDark() const { return m_systemPrefersDark; }
    bool isDark() const;
    // The theme in effect: light or dark after the mode, with the accent and header style.
    AppTheme currentTheme() const;

    void setThemeMode(AppThemeMode mode);
    void setColorTheme(AppColorTheme theme);
    void setViewMode(AppViewMode mode);
    void setHeaderStyle(AppHeaderStyle style);
    void setFontScale(double scale);

Q_SIGNALS:
    void changed();

private:
    void load();

    SettingsStore& m_settings;
    AppThemeMode m_themeMode = AppThemeMode::light;
    AppColorTheme m_colorTheme = AppColorTheme::navy;
    AppViewMode m_viewMode = AppViewMode::minimal;
    AppHeaderStyle m_headerStyle = AppHeaderStyle::themePrimary;
    double m_fontScale = 1.0;
    bool m_systemPrefersDark = false;
};
