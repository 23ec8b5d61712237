#pragma once

#include "core/theme/appearance.h"
#include "core/theme/appearance_presets.h"

#include <QList>
#include <QMap>
#include <QWidget>

class ChoiceTile;
class OptionRow;
class ScreenHeader;
class ThemeProvider;
class QButtonGroup;
class QLabel;
class QPushButton;
class QSlider;

// The one place where the look is changed: presets, header style, light/dark/system, accent,
// density and font size. Every control calls one ThemeProvider setter, which applies the change
// to every open screen and stores it; this screen only mirrors the provider.
class UiSettingsScreen : public QWidget {
    Q_OBJECT

public:
    explicit UiSettingsScreen(ThemeProvider& theme, QWidget* parent = nullptr);

    ScreenHeader* header() const { return m_header; }
    ChoiceTile* presetTile(AppearancePreset preset) const { return m_presets.value(preset); }
    OptionRow* headerStyleRow(AppHeaderStyle style) const { return m_headerRows.value(style); }
    QPushButton* themeModeButton(AppThemeMode mode) const { return m_modeButtons.value(mode); }
    ChoiceTile* accentChip(AppColorTheme theme) const { return m_accents.value(theme); }
    OptionRow* viewModeRow(AppViewMode mode) const { return m_viewRows.value(mode); }
    QSlider* fontSlider() const { return m_fontSlider; }
    QString fontScaleText() const;

private:
    void buildPresets(QWidget* card);
    void buildHeaderStyles(QWidget* card);
    void buildThemeModes(QWidget* card);
    void buildAccents(QWidget* card);
    void buildViewModes(QWidget* card);
    void buildFontScale(QWidget* card);
    void refresh();

    ThemeProvider& m_theme;
    ScreenHeader* m_header = nullptr;
    QMap<AppearancePreset, ChoiceTile*> m_presets;
    QMap<AppHeaderStyle, OptionRow*> m_headerRows;
    QMap<AppThemeMode, QPushButton*> m_modeButtons;
    QMap<AppColorTheme, ChoiceTile*> m_accents;
    QMap<AppViewMode, OptionRow*> m_viewRows;
    QSlider* m_fontSlider = nullptr;
    QLabel* m_fontValue = nullptr;
};
