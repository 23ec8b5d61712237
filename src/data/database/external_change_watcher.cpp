#include "data/database/external_change_watcher.h"

#include "data/database/sqlite_helper.h"

#include <exception>

ExternalChangeWatcher::ExternalChangeWatcher(SqliteHelper& store,
                                             std::chrono::milliseconds interval, QObject* parent)
    : QObject(parent)
    , m_store(store) {
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (check())
            Q_EMIT changed();
    });
}

void ExternalChangeWatcher::start() {
    if (!m_lastVersion)
        check(); // the baseline: what is in the store now is what the program loads
    m_timer.start();
}

void ExternalChangeWatcher::stop() {
    m_timer.stop();
}

bool ExternalChangeWatcher::check() {
    try {
        const qint64 version = m_store.dataVersion();
        const bool moved = m_lastVersion && *m_lastVersion != version;
        m_lastVersion = version;
        return moved;
    } catch (const std::exception&) {
        return false; // locked by a writer right now; the next tick sees its commit
    }
}
