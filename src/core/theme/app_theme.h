#pragma once

#include "core/theme/appearance.h"

#include <QColor>

// Every colour and size of one theme (light or dark) for an accent colour and header style.
// The UI turns it into a palette and a style sheet; screens read it for what a style sheet
// cannot express (painted charts, gradients).
struct AppTheme {
    bool isDark = false;
    AppHeaderStyle headerStyle = AppHeaderStyle::themePrimary;

    // The accent colour is the seed, the primary and the secondary colour at once.
    QColor primary;
    QColor onPrimary;
    QColor surface;
    QColor onSurface;
    QColor mutedText;
    QColor divider;
    QColor pageBackground;
    QColor inputBackground;

    QColor headerBackground;
    QColor headerForeground;
    double headerElevation = 2;
    double headerScrolledElevation = 1;
    int headerTitlePointSize = 17;
    int headerTitleWeight = 700;
    // The gradient header runs diagonally from the primary colour to gradientEnd.
    bool headerGradient = false;
    QColor headerGradientEnd;

    int navigationBarHeight = 60;
    QColor navigationBackground;
    QColor navigationIndicator;
    QColor navigationSelectedForeground;

    QColor cardColor;
    QColor cardShadow;
    QColor cardBorder;
    double cardElevation = 2;
    int cardRadius = 10;

    bool isSoft() const { return headerStyle == AppHeaderStyle::softMatte; }

    static AppTheme lightTheme(const QColor& accent, AppHeaderStyle headerStyle);
    static AppTheme darkTheme(const QColor& accent, AppHeaderStyle headerStyle);
};
