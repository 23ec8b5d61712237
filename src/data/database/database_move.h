#pragma once

#include <QString>

// Moves a database from where an earlier version kept it to its new home.
namespace database_move {

enum class Outcome {
    nothingToMove, // no file at `from`, or one already at `to`
    moved,
    inUse,  // another process has the old file open: it stays where it is for now
    failed, // the copy could not be made; the old file is untouched
};

// SQLite copies `from` (its WAL included) into a temporary file beside `to`, under an
// exclusive lock so that no other process reads or writes the old file meanwhile; the copy
// is renamed to `to` and only then are the old files removed. A move that does not complete
// leaves the old database as it was.
Outcome moveDatabase(const QString& from, const QString& to);

} // namespace database_move
