#pragma once

#include "core/theme/app_theme.h"

#include <QMap>
#include <QString>

// The style sheet's rules for the settings, dashboard and form screens, with the values of their
// ${name} placeholders. The general rules and the assembly live in style_sheet.cpp.
namespace ScreenSheets {

QString rules(const AppTheme& theme);
QMap<QString, QString> values(const AppTheme& theme, double fontScale);

} // namespace ScreenSheets
