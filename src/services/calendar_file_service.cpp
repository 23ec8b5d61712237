#include "services/calendar_file_service.h"

#include "core/config/setting_keys.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "core/utils/settings_store.h"
#include "data/repositories/payment_repository.h"
#include "services/document_io.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

CalendarFileService::CalendarFileService(PaymentRepository& repository, SettingsStore& settings,
                                         QObject* parent)
    : QObject(parent)
    , m_repository(repository)
    , m_settings(settings) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDebounceMs);
    connect(&m_timer, &QTimer::timeout, this, &CalendarFileService::writeNow);
    connect(&m_repository, &PaymentRepository::changed, this, &CalendarFileService::noteChange);
}

bool CalendarFileService::isEnabled() const {
    return m_settings.value(SettingKeys::calendarFileEnabled) && !folder().isEmpty();
}

QString CalendarFileService::folder() const {
    return m_settings.value(SettingKeys::calendarFileFolder);
}

QString CalendarFileService::filePath() const {
    const QString dir = folder();
    if (dir.isEmpty())
        return {};
    return QDir(dir).filePath(QString::fromLatin1(calendar_export::kFileName));
}

void CalendarFileService::enable(const QString& folder) {
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir())
        throw KavrelError(QStringLiteral("Klasör bulunamadı: ") + folder);
    const QString path =
        QDir(info.absoluteFilePath()).filePath(QString::fromLatin1(calendar_export::kFileName));
    exportTo(path);
    m_settings.set(SettingKeys::calendarFileFolder, info.absoluteFilePath());
    m_settings.set(SettingKeys::calendarFileEnabled, true);
    m_lastPath.clear();
    m_timer.stop();
    Q_EMIT fileWritten(path);
}

void CalendarFileService::disable() {
    m_settings.set(SettingKeys::calendarFileEnabled, false);
    m_timer.stop();
}

QByteArray CalendarFileService::calendarBytes(const calendar_export::Range& range) const {
    return calendar_export::calendarText(m_repository.items(), m_repository.categories(), range);
}

void CalendarFileService::exportTo(const QString& path, const calendar_export::Range& range) const {
    document_io::writeFileAtomically(path, calendarBytes(range));
}

void CalendarFileService::flush() {
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    writeNow();
}

void CalendarFileService::noteChange() {
    // The repository notifies several times for one load; the file follows the last state.
    if (isEnabled())
        m_timer.start();
}

void CalendarFileService::writeNow() {
    if (!isEnabled())
        return;
    const QString path = filePath();
    try {
        const QByteArray bytes = calendarBytes();
        const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
        if (path != m_lastPath) {
            // First write of this run: the file may already hold this calendar.
            QFile current(path);
            if (current.size() == bytes.size() && current.open(QIODevice::ReadOnly) &&
                QCryptographicHash::hash(current.readAll(), QCryptographicHash::Sha1) == digest) {
                m_lastPath = path;
                m_lastDigest = digest;
                return;
            }
        } else if (digest == m_lastDigest && QFileInfo::exists(path)) {
            return;
        }
        document_io::writeFileAtomically(path, bytes);
        m_lastPath = path;
        m_lastDigest = digest;
    } catch (const std::exception& error) {
        m_lastPath.clear();
        logDiagnostic(QStringLiteral("Calendar file error"), errorText(error));
        Q_EMIT writeFailed(errorText(error));
        return;
    }
    Q_EMIT fileWritten(path);
}
