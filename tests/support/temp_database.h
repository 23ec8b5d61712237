#pragma once

#include "data/database/sqlite_helper.h"

#include <QTemporaryDir>

#include <memory>

// A record store on a fresh file in a temporary folder.
class TempDatabase {
public:
    TempDatabase()
        : m_helper(std::make_unique<SqliteHelper>(path())) {}
    QString path() const { return m_dir.filePath(QStringLiteral("kavrel.db")); }
    QString dir() const { return m_dir.path(); }
    SqliteHelper& helper() { return *m_helper; }
    SqliteHelper* operator->() { return m_helper.get(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SqliteHelper> m_helper;
};
