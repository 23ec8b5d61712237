/*
 * Shared base for BackupService tests: a temporary database, an in-memory settings store, preset
 * file dialogs, a file manager that records shown paths and a clock frozen for the whole test.
 * SetUp routes diagnostic lines into a list and TearDown detaches the sink, so logged() can look
 * for a message. Helpers read the store back as sorted plan ids, category ids in store order, or a
 * single SQL count.
 */
#pragma once

#include "core/utils/diagnostic_log.h"
#include "core/utils/settings_store.h"
#include "data/database/sqlite.h"
#include "platform/file_dialogs.h"
#include "platform/file_manager.h"
#include "services/backup_service.h"
#include "support/clock_fixture.h"
#include "support/temp_database.h"

#include <QStringList>

#include <gtest/gtest.h>

// Remembers the files it was asked to show.
class RecordingFileManager : public FileManager {
public:
    // Paths are appended in call order, so a test can check which file was revealed.
    void showFile(const QString& path) override { shown.append(path); }
    QStringList shown;
};

// A backup service over a fresh store, with answered dialogs, a recording file manager,
// captured diagnostic lines and a clock frozen at 2025-03-10 12:00 UTC (15:00 in Istanbul).
class BackupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setDiagnosticSink([this](const QString& line) { diagnostics.append(line); });
    }
    // The sink lambda captures this, so it is removed before the fixture goes away.
    void TearDown() override { setDiagnosticSink(nullptr); }

    SqliteHelper& store() { return db.helper(); }

    int count(const std::string& sql) {
        sqlite::Statement& statement = store().database().prepare(sql);
        // Returns the first column of the first row, or -1 when the query yields no row. reset
        // readies the prepared statement for another step.
        const int n = statement.step() ? int(statement.integer(0)) : -1;
        statement.reset();
        return n;
    }

    QStringList itemIds() {
        QStringList ids;
        for (const PaymentItem& item : store().getAllPaymentItems(true))
            ids.append(item.id);
        // Sorting makes comparisons independent of the store's order.
        ids.sort();
        return ids;
    }

    QStringList categoryIds() {
        QStringList ids;
        for (const Category& category : store().getCategories())
            ids.append(category.id);
        return ids;
    }

    bool logged(const QString& prefix) const {
        for (const QString& line : diagnostics)
            if (line.startsWith(prefix))
                return true;
        return false;
    }

    // Twelve hours in microseconds after midnight UTC.
    ScopedClock clock{DateTime::utc(QDate(2025, 3, 10), 12LL * 3600 * 1'000'000)};
    TempDatabase db;
    MemorySettingsStore settings;
    PresetFileDialogs dialogs;
    RecordingFileManager files;
    // Built after its dependencies, which the class declares first.
    BackupService service{db.helper(), settings, &dialogs, &files};
    QStringList diagnostics;
};

// Icon, colour and subcategories are fixed, one with a dotted capital İ, so only id, name and
// update time vary between categories.
inline Category makeCategory(const QString& id, const QString& name, DateTime updatedAt) {
    Category category;
    category.id = id;
    category.name = name;
    category.iconKey = QStringLiteral("receipt");
    category.colorHex = QStringLiteral("123456");
    category.subcategories = {QStringLiteral("Bir"), QStringLiteral("İki")};
    category.updatedAt = updatedAt;
    return category;
}
