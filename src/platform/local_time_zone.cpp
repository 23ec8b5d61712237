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
#elif defined(Q_OS_WIN)
    // The C runtime reads TZ only as rules like "TRT-3"; a zone name such as Europe/Istanbul
    // (from a Unix-like shell, or Wine) it takes for UTC with the United States' summer time.
    if (qgetenv("TZ").contains('/')) {
        qunsetenv("TZ");
        _tzset();
    }
#endif
}
