#pragma once

#include "core/utils/date_time.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

// A button of a notification. The key comes back when the user picks it; the key "default"
// is a click on the notification itself and shows no button.
struct NotificationAction {
    static inline const QString kDefault = QStringLiteral("default");

    QString key;
    QString label;

    bool operator==(const NotificationAction&) const = default;
};

// What a notification says and how it sounds.
struct NotificationContent {
    QString title;
    QString body;
    QString payload; // given back on activation
    bool silent = false;
    // Offered only where the facility can answer them (supportsActions).
    QList<NotificationAction> actions{};

    bool operator==(const NotificationContent&) const = default;
};

// A notification held for a later moment.
struct ScheduledNotification {
    int number = 0;
    NotificationContent content;
    DateTime at;
};

// What the user did with a notification this process shows.
struct NotifierEvent {
    enum class Kind { activated, closed };
    Kind kind = Kind::activated;
    int number = 0;
    QString actionKey; // activated only
    QString payload;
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
    QString appName;    // shown on the notifications
    QString appId;      // desktop entry / application user model id
    QString iconName{}; // the installed icon's name; empty: none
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

    // Whether notifications can carry actions and report them (known after initialize).
    virtual bool supportsActions() const { return false; }
    // Receives activations and closes of the notifications this process shows.
    using EventHandler = std::function<void(const NotifierEvent& event)>;
    virtual void setEventHandler(EventHandler handler) { m_eventHandler = std::move(handler); }
    // Several scheduled notifications that come due together (one round) go to this handler,
    // which shows what it chooses and answers how many it showed. Without one, each is shown.
    using RoundHandler = std::function<QCoro::Task<int>(QList<ScheduledNotification> round)>;
    virtual void setRoundHandler(RoundHandler handler) { m_roundHandler = std::move(handler); }
    // Notifications shown by this process and not closed yet.
    virtual qsizetype openCount() const { return 0; }
    // Shows the open notifications again without their actions: nobody will answer them once
    // this process ends.
    virtual QCoro::Task<> withdrawActions();

protected:
    void report(const NotifierEvent& event) const {
        if (m_eventHandler)
            m_eventHandler(event);
    }
    const RoundHandler& roundHandler() const { return m_roundHandler; }

private:
    EventHandler m_eventHandler;
    RoundHandler m_roundHandler;
};

// Stands in where the platform has no notification facility.
class UnavailableNotifier : public Notifier {
public:
    QCoro::Task<NotifierResult> initialize(NotifierIdentity identity) override;
    QCoro::Task<NotifierResult> show(int number, NotificationContent content) override;
    NotifierResult schedule(int number, NotificationContent content, DateTime at) override;
    QCoro::Task<NotifierResult> cancel(int number) override;
};
