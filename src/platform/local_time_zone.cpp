#include "platform/local_time_zone.h"

#include <QByteArray>
#include <QFileInfo>
#include <QTimeZone>
#include <QtGlobal>

#include <ctime>

void pinLocalTimeZone() {
#if defined(Q_OS_LINUX)
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    const QByteArray id = QTimeZone::systemTimeZoneId();
    // Only a zone glibc can load by name; otherwise keep its own default.
    if (id.isEmpty() || id.contains("..") ||
        !QFileInfo::exists(QStringLiteral("/usr/share/zoneinfo/") + QString::fromLatin1(id)))
        return;
    qputenv("TZ", id);
    tzset();
#endif
}
