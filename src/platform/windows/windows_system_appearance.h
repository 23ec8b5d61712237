#pragma once

#include "platform/system_appearance.h"

#include <QAbstractNativeEventFilter>
#include <QList>

#include <optional>

// Windows: the preference is the registry value "AppsUseLightTheme" (0 = dark) under
// HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize. The title bar follows it
// through the immersive dark mode attribute (DWM attribute 20). A WM_SETTINGCHANGE /
// WM_DWMCOLORIZATIONCOLORCHANGED message re-reads it. Per-monitor DPI awareness (version 2),
// which also scales the non-client area, is Qt 6's default on Windows, so no
// EnableNonClientDpiScaling call is needed here.
class WindowsSystemAppearance : public SystemAppearance, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit WindowsSystemAppearance(QObject* parent = nullptr);
    ~WindowsSystemAppearance() override;

    bool prefersDark() const override { return m_dark; }
    void applyTitleBarTheme(QWindow* window) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // Unset when the value cannot be read: the title bar is then left alone.
    static std::optional<bool> readAppsUseDarkTheme();
    void refresh();

    bool m_dark = false;
    bool m_known = false;
    QList<QWindow*> m_windows;
};
