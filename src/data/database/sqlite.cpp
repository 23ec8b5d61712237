/*
 * Wraps SQLite connections, prepared statements and transactions so that a failing call throws
 * DatabaseError carrying SQLite's message. A Database owns one connection and a cache of
 * Statements keyed by their exact SQL text. prepare hands back the cached object, so two callers
 * preparing identical text share one statement and must not step it at the same time. Transaction
 * and Savepoint issue their opening statement on construction and roll back from the destructor
 * unless commit or release ran. The file identity checks let a connection notice that another
 * process removed or replaced its files, and then close without touching them.
 */
#include "data/database/sqlite.h"

#include "core/utils/errors.h"

#include <sqlite3.h>

#include <array>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace sqlite {

namespace {

// A null connection gives a fixed generic message. A non-empty context, the SQL text when
// preparing, is appended in parentheses.
[[noreturn]] void fail(sqlite3* db, const std::string& context = {}) {
    QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : "SQLite hatası");
    if (!context.empty())
        message += QStringLiteral(" (") + QString::fromStdString(context) + u')';
    throw DatabaseError(message);
}

} // namespace

// Passing the byte length lets SQLite skip scanning for the terminator. A failure throws from the
// constructor, so the destructor never runs for a half-built Statement.
Statement::Statement(sqlite3* db, const std::string& sql)
    : m_db(db) {
    if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &m_stmt, nullptr) != SQLITE_OK)
        fail(db, sql);
}

Statement::~Statement() {
    // sqlite3_finalize on a null statement does nothing.
    sqlite3_finalize(m_stmt);
}

// Booleans are stored as 0 or 1. Any kind not matched, such as an object or an array, is bound as
// its serialized text from dump().
Statement& Statement::bind(int index, const RowMap& value) {
    int rc = SQLITE_OK;
    if (value.is_null()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else if (value.is_boolean()) {
        rc = sqlite3_bind_int64(m_stmt, index, value.get<bool>() ? 1 : 0);
    } else if (value.is_number_integer()) {
        rc = sqlite3_bind_int64(m_stmt, index, value.get<sqlite3_int64>());
    } else if (value.is_number_float()) {
        rc = sqlite3_bind_double(m_stmt, index, value.get<double>());
    } else if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at bind time, which the non-string branch
        // needs because its local text dies at the end of that block.
        rc = sqlite3_bind_text(m_stmt, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
    } else {
        const std::string text = value.dump();
        rc = sqlite3_bind_text(m_stmt, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        fail(m_db);
    return *this;
}

// Strings of at most 64 UTF-16 units are copied byte by byte into a stack buffer. The loop stops
// at the first unit of 0x80 or above. A 36-character ASCII id takes this path; a name with a
// non-ASCII letter falls back to the toUtf8 conversion below.
Statement& Statement::bind(int index, const QString& text) {
    // Ids and times, most of what a restore binds, are ASCII: their UTF-8 is one byte a
    // character, copied without a conversion buffer on the heap.
    std::array<char, 64> ascii;
    if (text.size() <= qsizetype(ascii.size())) {
        const QChar* units = text.constData();
        qsizetype i = 0;
        for (; i < text.size() && units[i].unicode() < 0x80; ++i)
            ascii[std::size_t(i)] = char(units[i].unicode());
        // i reaches the full length only when every unit was ASCII; otherwise the buffer holds
        // only a prefix and is abandoned.
        if (i == text.size()) {
            if (sqlite3_bind_text(m_stmt, index, ascii.data(), int(i), SQLITE_TRANSIENT) !=
                SQLITE_OK)
                fail(m_db);
            return *this;
        }
    }
    const QByteArray utf8 = text.toUtf8();
    if (sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        fail(m_db);
    return *this;
}

Statement& Statement::bind(int index, qint64 value) {
    if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK)
        fail(m_db);
    return *this;
}

Statement& Statement::bind(int index, double value) {
    if (sqlite3_bind_double(m_stmt, index, value) != SQLITE_OK)
        fail(m_db);
    return *this;
}

Statement& Statement::bindNull(int index) {
    if (sqlite3_bind_null(m_stmt, index) != SQLITE_OK)
        fail(m_db);
    return *this;
}

// Any result other than a row or done is an error. The message is taken before the reset, then the
// statement is reset so the cached object can be used again.
bool Statement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_reset(m_stmt);
    throw DatabaseError(message);
}

void Statement::run() {
    while (step()) {
    }
}

// Clearing the bindings means a parameter left unbound on the next use reads as NULL, not as the
// previous value.
void Statement::reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

const char* Statement::columnName(int column) const {
    return sqlite3_column_name(m_stmt, column);
}

// A NULL column gives a null QString. The byte count is read after the text pointer, the order
// SQLite requires when a value is converted to text.
QString Statement::text(int column) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return data ? QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column)) : QString();
}

qint64 Statement::integer(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

// Blobs are read as text of their full byte length; any other type gives a null value.
RowMap Statement::value(int column) const {
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return RowMap(sqlite3_column_int64(m_stmt, column));
    case SQLITE_FLOAT:
        return RowMap(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return RowMap(std::string(data, size_t(sqlite3_column_bytes(m_stmt, column))));
    }
    default:
        return RowMap(nullptr);
    }
}

// Keys are the column names, so two columns with the same name collapse into one entry.
RowMap Statement::row() const {
    RowMap map = RowMap::object();
    const int count = columnCount();
    for (int c = 0; c < count; ++c)
        map[columnName(c)] = value(c);
    return map;
}

// Pairs the c-th slot in the map's iteration order with column c. The keys are rebuilt only when
// reuse is not an object or has a different size. A map of the same size from another query keeps
// its old keys, so reuse must come from the same query shape, or from one with a different column
// count.
void Statement::fillRow(RowMap& reuse) const {
    const int count = columnCount();
    if (!reuse.is_object() || int(reuse.size()) != count) {
        reuse = RowMap::object();
        for (int c = 0; c < count; ++c)
            reuse[columnName(c)] = nullptr;
    }
    int c = 0;
    for (auto& slot : reuse) {
        const int type = sqlite3_column_type(m_stmt, c);
        // A text value going into a slot that already holds a string reuses that string's buffer;
        // every other case replaces the slot outright.
        if (type == SQLITE_TEXT && slot.is_string()) {
            const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, c));
            slot.get_ref<std::string&>().assign(data, size_t(sqlite3_column_bytes(m_stmt, c)));
        } else if (type == SQLITE_INTEGER) {
            slot = sqlite3_column_int64(m_stmt, c);
        } else if (type == SQLITE_FLOAT) {
            slot = sqlite3_column_double(m_stmt, c);
        } else {
            slot = value(c);
        }
        ++c;
    }
}

// The file is created when missing. On failure the handle is still closed, because SQLite may
// allocate it even when opening fails, and the path is added to the message.
Database::Database(const QString& path)
    : m_path(path.toStdString()) {
    const QByteArray file = path.toUtf8();
    // One connection per thread: SQLite's own per-call locking would be pure overhead.
    if (sqlite3_open_v2(file.constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DatabaseError(message + QStringLiteral(" (") + path + u')');
    }
    // kavrelctl and the window may write at the same moment: wait instead of failing, long
    // enough for the other side's largest transaction (a merge or restore of a big data set).
    sqlite3_busy_timeout(m_db, int(kBusyTimeout.count()));
}

// The cached statements are finalized before closing; sqlite3_close refuses to close while any
// statement is still unfinalized.
Database::~Database() {
    m_cache.clear();
    sqlite3_close(m_db);
}

// Uses the device and inode to tell one file from another. A missing file, or any file on Windows,
// gives exists = false with zero ids.
Database::FileId Database::fileId(const std::string& path) {
    FileId id;
#ifndef _WIN32
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        id.exists = true;
        id.device = quint64(info.st_dev);
        id.inode = quint64(info.st_ino);
    }
#else
    // Windows never lets another process delete a file SQLite holds open, and its locks do
    // not fall when another handle of the file closes: nothing to watch.
    (void)path;
#endif
    return id;
}

// Only the WAL and shared-memory files are recorded, and only those present at this moment. The
// main file is covered by SQLite's own moved-file check in filesReplaced.
void Database::rememberFiles() {
    m_files.clear();
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string path = m_path + suffix;
        const FileId id = fileId(path);
        if (id.exists)
            m_files.emplace(path, id);
    }
}

// A WAL deleted since rememberFiles now reads as non-existent, and one recreated gets a new inode.
// Either case differs from the stored id and returns true.
bool Database::filesReplaced() {
    int moved = 0;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved)
        return true;
    for (const auto& [path, id] : m_files)
        if (!(fileId(path) == id))
            return true;
    return false;
}

void Database::closeWithoutCheckpoint() {
    int ignored = 0;
    // Turning off the checkpoint on close must come before sqlite3_close to take effect.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, &ignored);
    m_cache.clear();
    sqlite3_close(m_db);
    // Nulling the handle makes the destructor's later sqlite3_close a no-op; the Database cannot
    // be used after this.
    m_db = nullptr;
}

// sqlite3_exec runs every statement in the text in turn and stops at the first error. Its error
// string is allocated by SQLite and is freed before the throw.
void Database::exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "SQLite hatası");
        sqlite3_free(error);
        throw DatabaseError(message);
    }
}

// The map creates an empty slot on first use. If preparing throws, the slot stays empty and the
// next call tries again. The returned reference stays valid until the connection closes, because
// the map never moves its nodes.
Statement& Database::prepare(const std::string& sql) {
    auto& slot = m_cache[sql];
    if (!slot)
        slot = std::make_unique<Statement>(m_db, sql);
    else
        slot->reset();
    return *slot;
}

// A file that has never had a version set reads as 0.
int Database::userVersion() {
    Statement& statement = prepare("PRAGMA user_version");
    const int version = statement.step() ? int(statement.integer(0)) : 0;
    statement.reset();
    return version;
}

// Counts the rows changed by the most recent INSERT, UPDATE or DELETE finished on this connection.
int Database::changes() const {
    return sqlite3_changes(m_db);
}

Transaction::Transaction(Database& db)
    : m_db(db) {
    // IMMEDIATE takes the write lock at the start rather than at the first write, waiting up to
    // the busy timeout if another writer holds it.
    m_db.exec("BEGIN IMMEDIATE");
}

// Errors are swallowed because the destructor may be running while an exception unwinds.
Transaction::~Transaction() {
    if (!m_done) {
        try {
            m_db.exec("ROLLBACK");
        } catch (...) {
            // Nothing more can be done; the connection rolls back on its own on close.
        }
    }
}

void Transaction::commit() {
    m_db.exec("COMMIT");
    // Set only after COMMIT succeeds, so a failed commit is still rolled back by the destructor.
    m_done = true;
}

Savepoint::Savepoint(Database& db)
    : m_db(db) {
    // Every Savepoint uses the same name, so a nested one is the one that ROLLBACK TO reaches
    // first.
    m_db.exec("SAVEPOINT guard");
}

Savepoint::~Savepoint() {
    if (!m_done) {
        try {
            // ROLLBACK TO undoes the work but leaves the savepoint open, and RELEASE then removes
            // it; both steps are needed.
            m_db.exec("ROLLBACK TO guard; RELEASE guard");
        } catch (...) {
        }
    }
}

void Savepoint::release() {
    m_db.exec("RELEASE guard");
    m_done = true;
}

} // namespace sqlite
