#pragma once

#include "platform/notifier.h"

#include <QList>

// A notifier that records what it was asked and can be told to fail or to answer slowly.
class RecordingNotifier : public Notifier {
public:
    enum class Kind { show, schedule, cancel };
    struct Call {
        Kind kind;
        int number = 0;
        NotificationContent content;
        DateTime at; // schedule only

        bool operator==(const Call&) const = default;
    };

    QCoro::Task<NotifierResult> initialize(NotifierIdentity identity) override;
    QCoro::Task<NotifierResult> show(int number, NotificationContent content) override;
    NotifierResult schedule(int number, NotificationContent content, DateTime at) override;
    QCoro::Task<NotifierResult> cancel(int number) override;

    bool supportsActions() const override { return actions; }
    // What the facility reports when the user picks an action of a notification.
    void activate(int number, const QString& actionKey, const QString& payload = {}) const {
        report({NotifierEvent::Kind::activated, number, actionKey, payload});
    }
    // Hands `round` to the round handler the way a timetable does; how many were shown.
    int deliverRound(QList<ScheduledNotification> round);

    QList<Call> callsOf(Kind kind) const;
    // The one schedule call for the number (fails the test when there are more or none).
    Call scheduled(int number) const;
    bool wasScheduled(int number) const;
    bool wasCancelled(int number) const;

    // Settings of the double.
    bool available = true;
    int initializeDelayMs = 0; // > 0: initialize answers from the event loop after this time
    int failingSchedules = 0;  // so many schedule calls fail before they work again
    QString failure = QStringLiteral("boom");
    bool failCancels = false;
    bool actions = true; // advertises actions

    // What happened.
    QList<Call> calls;
    int initializeCount = 0;
    NotifierIdentity identity;
};
