#include "app/startup.h"

#include "core/utils/app_paths.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "data/database/sqlite_helper.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <sqlite3.h>

namespace {

// Loads the SQLite library once so that the first real open pays nothing extra.
void prepareDatabaseEngine() {
    sqlite3* probe = nullptr;
    if (sqlite3_open(":memory:", &probe) == SQLITE_OK)
        sqlite3_close(probe);
}

} // namespace

int runKavrel(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kavrel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tessar Orvanta Pro"));

    prepareDatabaseEngine();
    SqliteHelper database(AppPaths::databasePath());
    try {
        database.database();
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("SqliteHelper open error"), errorText(error));
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("kavrel"));
    window.setCentralWidget(new QLabel(QStringLiteral("Kavrel"), &window));
    window.resize(1280, 720);
    window.move(10, 10);
    window.show();
    return app.exec();
}
