#pragma once

#include "core/utils/date_time.h"
#include "data/models/installment.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class NotificationService;
class PaymentRepository;
class ReminderNotifications;
class ReminderScheduler;
class ReminderSnoozeStore;

// Answers the buttons of the reminder notifications, in whichever process showed them: "Ödendi"
// marks the instalment paid through the repository, as the detail screen does; "Yarın Hatırlat"
// puts the reminder off to the next day's reminder time; "Tümünü Yarın Hatırlat" does that for
// every instalment of the summary; a click on the notification opens the plan.
class ReminderActions : public QObject {
    Q_OBJECT
public:
    // `scheduler` is the repository's: it schedules the put-off reminder where this process
    // keeps a schedule.
    ReminderActions(NotificationService& service, ReminderNotifications& notifications,
                    ReminderScheduler& scheduler, PaymentRepository& repository,
                    ReminderSnoozeStore& snoozes, QObject* parent = nullptr);

    // Opens a plan for the user (the window; a reminder pass starts one). An empty id: only
    // the program (a summary was clicked).
    using PlanOpener = std::function<void(const QString& itemId)>;
    void setPlanOpener(PlanOpener opener) { m_openPlan = std::move(opener); }

    // The reminder time on `day`: the instalment's own alert time, else 09:30.
    static DateTime reminderMomentOn(const Installment& installment, QDate day);

    // Throw DatabaseError or KavrelError (unknown instalment, nothing left to pay).
    void pay(const QString& installmentId);
    // Puts the instalment's reminder off to `until` (default: tomorrow's reminder time) and
    // answers the moment.
    DateTime snooze(const QString& installmentId, std::optional<DateTime> until = std::nullopt);

Q_SIGNALS:
    // An action was answered (or failed, with a diagnostic line).
    void handled(const QString& actionKey);

private:
    void onActivated(int number, const QString& actionKey, const QString& payload);
    void answer(int number, const QString& actionKey, const QString& payload);

    NotificationService& m_service;
    ReminderNotifications& m_notifications;
    ReminderScheduler& m_scheduler;
    PaymentRepository& m_repository;
    ReminderSnoozeStore& m_snoozes;
    PlanOpener m_openPlan;
};
