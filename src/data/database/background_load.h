#pragma once

#include "data/models/category.h"
#include "data/models/payment_item.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <thread>

// What a load reads: the categories and the non-archived items (without their reminders, only
// how many each holds), as one consistent snapshot.
struct LoadedData {
    QList<Category> categories;
    QList<PaymentItem> items;
    QHash<QString, qsizetype> reminderCounts;
    std::optional<QString> error; // set when the load failed
};

// Reads the data set on a thread of its own, over a connection of its own to the same file,
// and hands the result to `done` on the thread of `context` (the event loop keeps painting
// meanwhile). Reading needs one read transaction; another thread's connection gives it without
// sharing the window's connection or its prepared statements.
class BackgroundLoad final {
public:
    BackgroundLoad(QString databasePath, QObject* context, std::function<void(LoadedData)> done);
    // Waits for a read still running; its result is dropped.
    ~BackgroundLoad();
    BackgroundLoad(const BackgroundLoad&) = delete;
    BackgroundLoad& operator=(const BackgroundLoad&) = delete;

private:
    std::thread m_thread;
};
