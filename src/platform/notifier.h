#pragma once

#include "core/utils/date_time.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

// What a notification says and how it sounds.
struct NotificationContent {
    QString title;
    QString body;
    QString payload; // given back on activation; the program does nothing with it
    bool silent = false;

    bool operator==(const NotificationContent&) const = default;
};

// The answer of a notifier operation: empty error means it worked.
struct NotifierResult {
    QString error;

    bool ok() const { return error.isEmpty(); }
    static NotifierResult success() { return {}; }
    static NotifierResult failure(QString text) { return {std::move(text)}; }
};

// How the program registers itself with the desktop's notification facility.
struct NotifierIdentity {
    QString appName; // shown on the notifications
    QString appId;   // desktop entry / application user model id
};

// The desktop's notification facility: show now, hold until a moment, cancel by number.
// A number names one notification: showing or scheduling again under the same number
// replaces the earlier one.
class Notifier {
public:
    virtual ~Notifier() = default;

    // Connects to the facility; fails with the reason when it is not available.
    virtual QCoro::Task<NotifierResult> initialize(NotifierIdentity identity) = 0;
    virtual QCoro::Task<NotifierResult> show(int number, NotificationContent content) = 0;
    // The moment must lie in the future.
    virtual NotifierResult schedule(int number, NotificationContent content, DateTime at) = 0;
    // Removes the scheduled or shown notification; unknown numbers are no error.
    virtual QCoro::Task<NotifierResult> cancel(int number) = 0;

    // Shows at once what this process holds for moments up to `limit` and waits until the
    // facility took them; answers how many. For facilities whose schedule dies with the
    // process (a one-shot run before exit); others hold nothing and answer 0.
    virtual QCoro::Task<int> deliverScheduledUntil(DateTime limit);
    // Whether scheduled notifications still come after this process ended (the platform
    // holds them); a one-shot process schedules nothing otherwise.
    virtual bool keepsScheduleAfterExit() const { return false; }
};

// Stands in where the platform has no notification facility.
class UnavailableNotifier : public Notifier {
public:
    QCoro::Task<NotifierResult> initialize(NotifierIdentity identity) override;
    QCoro::Task<NotifierResult> show(int number, NotificationContent content) override;
    NotifierResult schedule(int number, NotificationContent content, DateTime at) override;
    QCoro::Task<NotifierResult> cancel(int number) override;
};
