#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>

class SqliteHelper;

// Notices commits that other connections (kavrelctl, a cron job, another window) made to the
// store. SQLite's data_version moves only for other connections' commits, so the program's own
// writes never report and cannot start a reload loop. The check is one pragma on the event
// loop; it neither waits for the other process nor reads any record.
class ExternalChangeWatcher : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kInterval{1000};

    explicit ExternalChangeWatcher(SqliteHelper& store,
                                   std::chrono::milliseconds interval = kInterval,
                                   QObject* parent = nullptr);

    void start();
    void stop();
    // Compares once (the timer calls this); true when another connection committed since the
    // last check. A busy or failing store answers false and is asked again next time.
    bool check();

Q_SIGNALS:
    void changed();

private:
    SqliteHelper& m_store;
    QTimer m_timer;
    std::optional<qint64> m_lastVersion;
};
