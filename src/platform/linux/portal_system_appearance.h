#pragma once

#include "platform/system_appearance.h"

#include <QDBusVariant>
#include <QVariant>

class QDBusPendingCallWatcher;

// Follows org.freedesktop.appearance color-scheme of the XDG desktop portal (1 = prefer dark,
// 2 = prefer light, 0 = no preference). The first answer is read asynchronously so start-up
// never waits on the portal; until it arrives, and when no portal answers, the answer is light.
class PortalSystemAppearance : public SystemAppearance {
    Q_OBJECT

public:
    using SystemAppearance::SystemAppearance;

    void start() override;

    bool prefersDark() const override { return m_dark; }

    // The portal's answer as it comes over the bus (a variant, possibly nested) -> dark?
    static bool isDarkScheme(const QVariant& value);

private Q_SLOTS:
    void onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    void readInitial(bool useReadOne);
    void setDark(bool dark);

    bool m_started = false;
    bool m_dark = false;
};
