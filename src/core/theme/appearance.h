#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// The appearance choices the user can make; stored by index (colour theme) or by value name.

enum class AppThemeMode { light, dark, system };

enum class AppColorTheme { navy, blue, green, purple, crimson, sunset, teal, indigo, orange };

enum class AppViewMode { minimal, compact, standard };

enum class AppHeaderStyle { themePrimary, darkSlate, softMatte, gradient };

namespace Appearance {

const QList<AppColorTheme>& colorThemes(); // in index order
const QList<AppViewMode>& viewModes();
const QList<AppHeaderStyle>& headerStyles();

int index(AppColorTheme theme);
std::optional<AppColorTheme> colorThemeAt(qint64 index);
QString label(AppColorTheme theme);
QColor color(AppColorTheme theme);

QString name(AppThemeMode mode);
std::optional<AppThemeMode> themeModeFromName(const QString& name);

QString name(AppViewMode mode);
std::optional<AppViewMode> viewModeFromName(const QString& name);
QString title(AppViewMode mode);
QString description(AppViewMode mode);
QString iconName(AppViewMode mode); // Material icon name
bool isDense(AppViewMode mode);     // minimal and compact use the dense card layout

QString name(AppHeaderStyle style);
std::optional<AppHeaderStyle> headerStyleFromName(const QString& name);
QString title(AppHeaderStyle style);
QString description(AppHeaderStyle style);
QString iconName(AppHeaderStyle style);

} // namespace Appearance
