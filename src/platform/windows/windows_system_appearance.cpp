/*
 * Tracks whether the user's apps use a dark theme and keeps the title bars of registered windows
 * in step with it. The constructor reads the registry once and installs itself as a native event
 * filter. A settings-change or colorization message leads to refresh(), which rereads the value,
 * reapplies it to every remembered window and emits changed() only when the dark flag flips.
 * applyTitleBarTheme both registers a window and applies the current state to it.
 */
#include "platform/windows/windows_system_appearance.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWindow>

#include <optional>

#include <dwmapi.h>
#include <windows.h>

namespace {

constexpr DWORD kImmersiveDarkModeAttribute = 20;

} // namespace

WindowsSystemAppearance::WindowsSystemAppearance(QObject* parent)
    : SystemAppearance(parent) {
    const auto dark = readAppsUseDarkTheme();
    m_known = dark.has_value();
    m_dark = dark.value_or(false);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowsSystemAppearance::~WindowsSystemAppearance() {
    // The application may already be gone when this object is destroyed, so the filter is removed
    // only while an instance still exists.
    if (auto* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

std::optional<bool> WindowsSystemAppearance::readAppsUseDarkTheme() {
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LSTATUS status = RegGetValueW(
        HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
        L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return value == 0;
}

void WindowsSystemAppearance::applyTitleBarTheme(QWindow* window) {
    if (!window)
        return;
    // Each window is remembered once and dropped when it is destroyed, so refresh() never reaches
    // a deleted window.
    if (!m_windows.contains(window)) {
        m_windows.append(window);
        connect(window, &QObject::destroyed, this, [this, window] { m_windows.removeAll(window); });
    }
    // Registration comes before this check, so a window added while the value is unreadable is
    // still themed by a later refresh that can read it.
    if (!m_known)
        return;
    const BOOL dark = m_dark ? TRUE : FALSE;
    DwmSetWindowAttribute(reinterpret_cast<HWND>(window->winId()), kImmersiveDarkModeAttribute,
                          &dark, sizeof(dark));
}

bool WindowsSystemAppearance::nativeEventFilter(const QByteArray& eventType, void* message,
                                                qintptr* result) {
    Q_UNUSED(result);
    if (eventType != "windows_generic_MSG")
        return false;
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message == WM_SETTINGCHANGE || msg->message == WM_DWMCOLORIZATIONCOLORCHANGED)
        refresh();
    // Returning false lets Qt and any other filters still handle every message.
    return false;
}

void WindowsSystemAppearance::refresh() {
    const auto dark = readAppsUseDarkTheme();
    const bool wasDark = m_dark;
    m_known = dark.has_value();
    m_dark = dark.value_or(false);
    for (QWindow* window : std::as_const(m_windows))
        applyTitleBarTheme(window);
    // Only m_dark is compared, so going from unknown to a known light theme (m_known false to
    // true, m_dark staying false) emits nothing.
    if (wasDark != m_dark)
        Q_EMIT changed();
}
