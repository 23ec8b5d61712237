/*
 * Keeps the calendar file in the chosen folder current. Each repository change restarts a
 * single-shot timer, and when it fires the data are copied into a Job and written on one worker
 * thread. The worker's Outcome is posted back to this object's thread, where finishWrite records
 * the path and SHA-1 digest and emits a signal. A change that arrives while the worker runs only
 * sets m_changedWhileWriting, and finishWrite then restarts the timer, so at most one worker
 * exists at a time. flush joins that worker and writes any pending change on the calling thread.
 */
#include "services/calendar_file_service.h"

#include "core/config/setting_keys.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "core/utils/settings_store.h"
#include "data/repositories/payment_repository.h"
#include "services/document_io.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

CalendarFileService::CalendarFileService(PaymentRepository& repository, SettingsStore& settings,
                                         QObject* parent)
    : QObject(parent)
    , m_repository(repository)
    , m_settings(settings) {
    // Starting an active single-shot timer restarts its countdown, so changes less than 700 ms
    // apart lead to one write, 700 ms after the last of them.
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDebounceMs);
    connect(&m_timer, &QTimer::timeout, this, &CalendarFileService::startWrite);
    connect(&m_repository, &PaymentRepository::changed, this, &CalendarFileService::noteChange);
}

CalendarFileService::~CalendarFileService() {
    // Its result, posted to this object, goes with it.
    if (m_worker.joinable())
        m_worker.join();
}

bool CalendarFileService::isEnabled() const {
    // Both the switch and a stored folder are needed; a folder that has since vanished shows up
    // later as a write error, not here.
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
    // The write comes before the settings are stored, so when it throws, the switch and the
    // previous folder stay as they were.
    exportTo(path);
    m_settings.set(SettingKeys::calendarFileFolder, info.absoluteFilePath());
    m_settings.set(SettingKeys::calendarFileEnabled, true);
    // With no remembered path, the next background write compares the file's contents before
    // writing, instead of trusting a digest from another folder.
    m_lastPath.clear();
    // The file just written already holds the current data, so a pending debounced write would add
    // nothing.
    m_timer.stop();
    Q_EMIT fileWritten(path);
}

void CalendarFileService::disable() {
    m_settings.set(SettingKeys::calendarFileEnabled, false);
    m_timer.stop();
    // A write already under way still finishes and reports through finishWrite; clearing the flag
    // only keeps finishWrite from scheduling another one.
    m_changedWhileWriting = false;
}

QByteArray CalendarFileService::calendarBytes(const calendar_export::Range& range) const {
    return calendar_export::calendarText(m_repository.items(), m_repository.categories(), range);
}

void CalendarFileService::exportTo(const QString& path, const calendar_export::Range& range) const {
    document_io::writeFileAtomically(path, calendarBytes(range));
}

void CalendarFileService::flush() {
    if (m_worker.joinable()) {
        m_worker.join();
        // Delivers the queued finishWrite now, so m_lastPath, m_lastDigest and
        // m_changedWhileWriting are current before the check below.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall); // its finishWrite
    }
    if (!m_timer.isActive() && !m_changedWhileWriting)
        return;
    m_timer.stop();
    m_changedWhileWriting = false;
    // The write runs on the calling thread; write catches every std::exception into the Outcome,
    // which is why flush does not throw.
    if (isEnabled())
        finishWrite(write(job()));
}

void CalendarFileService::noteChange() {
    // The repository notifies several times for one load; the file follows the last state.
    if (isEnabled())
        m_timer.start();
}

CalendarFileService::Job CalendarFileService::job() const {
    // Copies share the records with the repository; its next change detaches its own list.
    return {m_repository.items(), m_repository.categories(), filePath(), m_lastPath, m_lastDigest};
}

CalendarFileService::Outcome CalendarFileService::write(const Job& job) {
    Outcome outcome;
    outcome.path = job.path;
    try {
        const QByteArray bytes = calendar_export::calendarText(job.items, job.categories);
        outcome.digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
        // The write is skipped only when the same file, with the same digest, still exists; a
        // deleted file is written again.
        if (job.path == job.lastPath && outcome.digest == job.lastDigest &&
            QFileInfo::exists(job.path))
            return outcome;
        if (job.path != job.lastPath) {
            // First write of this run: the file may already hold this calendar.
            QFile current(job.path);
            // Sizes are compared first, so a file of a different length is never read in.
            if (current.size() == bytes.size() && current.open(QIODevice::ReadOnly) &&
                QCryptographicHash::hash(current.readAll(), QCryptographicHash::Sha1) ==
                    outcome.digest)
                return outcome;
        }
        document_io::writeFileAtomically(job.path, bytes);
        outcome.written = true;
    } catch (const std::exception& error) {
        // The error becomes text, because an exception escaping the worker thread's function would
        // end the program.
        outcome.error = errorText(error);
    }
    return outcome;
}

void CalendarFileService::startWrite() {
    if (!isEnabled())
        return;
    if (m_worker.joinable()) {
        m_changedWhileWriting = true;
        return;
    }
    // job() runs here, on the owning thread, while the lambda is built, so the worker never
    // touches the repository or the members.
    m_worker = std::thread([this, job = job()] {
        auto outcome = std::make_shared<Outcome>(write(job));
        // Queued, so finishWrite runs on this object's thread and not on the worker.
        QMetaObject::invokeMethod(
            this, [this, outcome] { finishWrite(*outcome); }, Qt::QueuedConnection);
    });
}

void CalendarFileService::finishWrite(const Outcome& outcome) {
    // The worker posted its result as its last step, so this join ends it and frees m_worker for
    // the next startWrite.
    if (m_worker.joinable())
        m_worker.join();
    if (outcome.error) {
        // Clearing the path makes the next attempt compare the file on disk instead of skipping it
        // on the old digest.
        m_lastPath.clear();
        logDiagnostic(QStringLiteral("Calendar file error"), *outcome.error);
        Q_EMIT writeFailed(*outcome.error);
    } else {
        m_lastPath = outcome.path;
        m_lastDigest = outcome.digest;
        if (outcome.written)
            Q_EMIT fileWritten(outcome.path);
    }
    if (m_changedWhileWriting) {
        m_changedWhileWriting = false;
        // A change made during the write gets a fresh quiet period rather than an immediate write.
        m_timer.start();
    }
}
