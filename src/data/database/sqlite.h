#pragma once

#include "data/models/row_map.h"

#include <QString>

#include <chrono>
#include <map>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// A small RAII layer over the SQLite C API. Failures throw DatabaseError with SQLite's message.
namespace sqlite {

class Statement {
public:
    Statement(sqlite3* db, const std::string& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, const RowMap& value); // 1-based
    Statement& bind(int index, const QString& text);
    Statement& bind(int index, qint64 value);
    Statement& bind(int index, double value);
    Statement& bindNull(int index);
    template <typename... Args> Statement& bindAll(const Args&... args) {
        int index = 0;
        (bind(++index, args), ...);
        return *this;
    }

    bool step();  // true while a row is ready
    void run();   // step to the end, ignoring rows
    void reset(); // ready for new bindings

    int columnCount() const;
    const char* columnName(int column) const;
    QString text(int column) const;
    qint64 integer(int column) const;
    bool isNull(int column) const;
    RowMap value(int column) const; // integer, real, text or null
    RowMap row() const;             // the current row as a row map, in column order
    // The current row into `reuse`, keeping its keys and string buffers from the previous row:
    // loading thousands of rows then allocates almost nothing.
    void fillRow(RowMap& reuse) const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

class Database {
public:
    static constexpr std::chrono::milliseconds kBusyTimeout{60'000};

    explicit Database(const QString& path); // opens or creates the file
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void exec(const std::string& sql); // one or more statements without parameters
    // A prepared statement kept for reuse; reset and cleared of bindings before it is handed out.
    Statement& prepare(const std::string& sql);
    int userVersion();
    int changes() const;
    sqlite3* handle() const { return m_db; }

    // Notes which files back the connection (the database and its WAL and shared-memory
    // files), for filesReplaced() to compare against later.
    void rememberFiles();
    // True when one of those files was deleted or replaced under the open connection: another
    // process believed it was the last user (this process's locks were dropped) and removed
    // them, so what this connection writes would reach no one.
    bool filesReplaced();
    // Closing then must not checkpoint a stale WAL into the live database or delete the
    // files another process now owns.
    void closeWithoutCheckpoint();

private:
    struct FileId {
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const FileId&) const = default;
    };
    static FileId fileId(const std::string& path);

    sqlite3* m_db = nullptr;
    std::string m_path;
    std::map<std::string, std::unique_ptr<Statement>> m_cache;
    std::map<std::string, FileId> m_files;
};

// BEGIN IMMEDIATE on construction; rolls back unless commit() was called.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    Database& database() const { return m_db; }

private:
    Database& m_db;
    bool m_done = false;
};

// A statement that may fail without failing its transaction, run inside a savepoint so
// that a failure leaves nothing of it behind.
class Savepoint {
public:
    explicit Savepoint(Database& db);
    ~Savepoint();
    void release();

private:
    Database& m_db;
    bool m_done = false;
};

} // namespace sqlite
