#include "data/database/background_load.h"

#include "core/utils/errors.h"
#include "data/database/sqlite.h"
#include "data/database/sqlite_helper.h"

#include <QMetaObject>

#include <exception>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

BackgroundLoad::BackgroundLoad(QString databasePath, QObject* context,
                               std::function<void(LoadedData)> done)
    : m_thread(
          [path = std::move(databasePath), target = context, done = std::move(done)]() mutable {
              auto data = std::make_shared<LoadedData>();
              try {
                  SqliteHelper store(path);
                  // One snapshot: categories and items from the same state of the file.
                  store.database().exec("BEGIN");
                  data->categories = store.getCategories();
                  data->items = store.getAllPaymentItems(false, SqliteHelper::Reminders::left);
                  data->reminderCounts = store.reminderCounts();
                  store.database().exec("COMMIT");
              } catch (const std::exception& error) {
                  data->error = errorText(error);
              }
#if defined(__GLIBC__)
              // The reading's rows and statements leave this thread's malloc arena mostly
              // free, and glibc keeps such pages: tens of MiB at 20,000 plans.
              malloc_trim(0);
#endif
              // Bound to the context: dropped if it is gone by then (its owner joins this thread
              // first).
              QMetaObject::invokeMethod(
                  target, [done = std::move(done), data] { done(std::move(*data)); },
                  Qt::QueuedConnection);
          }) {
}

BackgroundLoad::~BackgroundLoad() {
    if (m_thread.joinable())
        m_thread.join();
}
