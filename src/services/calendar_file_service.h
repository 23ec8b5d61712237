#pragma once

#include "services/calendar_export.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>
#include <thread>

class PaymentRepository;
class SettingsStore;

// The calendar file kept in a folder of the user's choice (a synced folder, typically): while
// the switch is on, every change of the data rewrites it, a moment after the last of a burst
// of changes, through a temporary file and a rename, open to its owner only. The rewrite is
// made on a thread of its own from a copy of the loaded plans: with 2,000 plans the calendar
// is megabytes, too long for the window to wait. Also writes the one-off export of the
// settings screen and of kavrelctl.
class CalendarFileService : public QObject {
    Q_OBJECT

public:
    // Quiet time after a change before the file is rewritten.
    static constexpr int kDebounceMs = 700;

    CalendarFileService(PaymentRepository& repository, SettingsStore& settings,
                        QObject* parent = nullptr);
    // Waits for a rewrite under way.
    ~CalendarFileService() override;

    bool isEnabled() const;
    QString folder() const;
    // The file in the chosen folder; empty while no folder is chosen.
    QString filePath() const;

    // Switches the rewriting on for `folder` and writes the file at once. Throws KavrelError
    // (and stays off) when the folder cannot be written.
    void enable(const QString& folder);
    void disable();

    // The calendar of the loaded plans as written to a file.
    QByteArray calendarBytes(const calendar_export::Range& range = {}) const;
    // Writes it to `path`: temporary file beside it, then a rename; mode 0600. Throws
    // KavrelError with the reason.
    void exportTo(const QString& path, const calendar_export::Range& range = {}) const;

    // Finishes a rewrite under way and rewrites the file now when a change is still waiting
    // for its turn (a program about to end). Never throws.
    void flush();
    bool hasPendingWrite() const {
        return m_timer.isActive() || m_worker.joinable() || m_changedWhileWriting;
    }

Q_SIGNALS:
    void fileWritten(const QString& path);
    void writeFailed(const QString& message);

private:
    struct Job {
        QList<PaymentItem> items;
        QList<Category> categories;
        QString path;
        QString lastPath;
        QByteArray lastDigest;
    };
    struct Outcome {
        QString path;
        QByteArray digest;
        bool written = false;
        std::optional<QString> error;
    };
    // Makes the calendar and writes it unless the file already holds it; any thread.
    static Outcome write(const Job& job);
    Job job() const;
    void noteChange();
    void startWrite();
    void finishWrite(const Outcome& outcome);

    PaymentRepository& m_repository;
    SettingsStore& m_settings;
    QTimer m_timer;
    std::thread m_worker;
    bool m_changedWhileWriting = false;
    // What was last written where (SHA-1): an unchanged calendar is not written again.
    QString m_lastPath;
    QByteArray m_lastDigest;
};
