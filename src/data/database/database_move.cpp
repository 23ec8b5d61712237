#include "data/database/database_move.h"

#include "core/utils/diagnostic_log.h"
#include "core/utils/private_files.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace database_move {

namespace {

struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close(db); }
    bool open(const QString& path, int flags) {
        return sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) == SQLITE_OK;
    }
    int exec(const char* sql) const { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    QString error() const { return QString::fromUtf8(db ? sqlite3_errmsg(db) : "SQLite hatası"); }
};

const QStringList kCompanions = {QStringLiteral("-wal"), QStringLiteral("-shm"),
                                 QStringLiteral("-journal")};

void removeWithCompanions(const QString& path) {
    for (const QString& suffix : kCompanions)
        QFile::remove(path + suffix);
    QFile::remove(path);
}

} // namespace

Outcome moveDatabase(const QString& from, const QString& to) {
    if (from.isEmpty() || !QFileInfo::exists(from) || QFileInfo::exists(to))
        return Outcome::nothingToMove;
    const QString context = QStringLiteral("Database move");

    Connection source;
    if (!source.open(from, SQLITE_OPEN_READWRITE)) {
        logDiagnostic(context, source.error());
        return Outcome::failed;
    }
    sqlite3_busy_timeout(source.db, 2000);
    // In exclusive locking mode the first read of a WAL database takes an exclusive lock on
    // the file and keeps it: it fails while any other connection has the file open, and
    // afterwards nobody can write into the old file behind the copy.
    if (source.exec("PRAGMA locking_mode = EXCLUSIVE") != SQLITE_OK ||
        source.exec("SELECT count(*) FROM sqlite_master") != SQLITE_OK) {
        const int code = sqlite3_errcode(source.db);
        logDiagnostic(context, source.error());
        return code == SQLITE_BUSY || code == SQLITE_LOCKED ? Outcome::inUse : Outcome::failed;
    }

    const QString partial = to + QStringLiteral(".moving");
    removeWithCompanions(partial);
    private_files::ensurePrivateFile(partial);
    bool copied = false;
    {
        Connection target;
        if (target.open(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {
            sqlite3_backup* backup = sqlite3_backup_init(target.db, "main", source.db, "main");
            copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
            copied = sqlite3_backup_finish(backup) == SQLITE_OK && copied;
        }
        if (!copied)
            logDiagnostic(context, target.error());
    }
    if (!copied) {
        removeWithCompanions(partial);
        return Outcome::failed;
    }
    if (!QFile::rename(partial, to)) {
        logDiagnostic(context, QStringLiteral("%1 could not be renamed to %2").arg(partial, to));
        removeWithCompanions(partial);
        return Outcome::failed;
    }
    // Still under the exclusive lock; closing must then neither checkpoint nor delete by name.
    int ignored = 0;
    sqlite3_db_config(source.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, &ignored);
    removeWithCompanions(from);
    if (QFileInfo::exists(from)) {
        // Windows deletes no file that is open: closed first, then removed.
        sqlite3_close(source.db);
        source.db = nullptr;
        removeWithCompanions(from);
    }
    logDiagnostic(context, QStringLiteral("%1 moved to %2").arg(from, to));
    return Outcome::moved;
}

} // namespace database_move
