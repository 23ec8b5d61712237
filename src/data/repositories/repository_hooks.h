#pragma once

#include "core/utils/date_time.h"
#include "data/models/payment_item.h"

#include <QList>
#include <QString>

#include <functional>

// The services the payment repository talks to without depending on them. Every repository
// has all three; the null objects at the end serve tests and processes that want none.

// Reminder notifications of the records (the notification service implements it).
class ReminderScheduler {
public:
    virtual ~ReminderScheduler() = default;
    // Schedules the active reminders of the item and cancels the others. An implementation
    // that reads the store takes the plan's reminders from there; the item's list may be
    // empty (loaded items hold none).
    virtual void scheduleNotificationsForItem(const PaymentItem& item) = 0;
    // Cancels notifications by number (stableHash of the reminder id).
    virtual void cancelNotifications(const QList<int>& numbers) = 0;
    // Cancels the reminders' notifications made for a plan that is gone from the store.
    virtual void cancelItemNotifications(const QString& itemId) = 0;
    // The start-up pass over the loaded items, with the summary of what is due.
    virtual void rescheduleAllAndCheckDueNotifications(const QList<PaymentItem>& items) = 0;
    // Schedules (enabled) or cancels the own voice alert of an instalment.
    virtual void updateVoiceAlert(const QString& installmentId, const DateTime& at,
                                  bool enabled) = 0;
};

// The cloud sync (the sync service implements it).
class SyncHooks {
public:
    virtual ~SyncHooks() = default;
    // A local change was made; the sync records the time and syncs when it may.
    virtual void notifyLocalMutation() = 0;
    // Called after every sync that ended in success; replaces an earlier listener.
    virtual void setSuccessListener(std::function<void()> listener) = 0;
    // Called when a sync changed the local data.
    virtual void setOnDataChanged(std::function<void()> callback) = 0;
    // Starts a sync without waiting for it.
    virtual void startSync() = 0;
};

// Tombstones of deleted plans, carried to the other devices (the backup service implements it).
class DeletionRecorder {
public:
    virtual ~DeletionRecorder() = default;
    virtual void recordDeletedPaymentId(const QString& id) = 0;
};

// Schedules nothing (a process whose notifications would end with it).
class NullReminderScheduler final : public ReminderScheduler {
public:
    void scheduleNotificationsForItem(const PaymentItem&) override {}
    void cancelNotifications(const QList<int>&) override {}
    void cancelItemNotifications(const QString&) override {}
    void rescheduleAllAndCheckDueNotifications(const QList<PaymentItem>&) override {}
    void updateVoiceAlert(const QString&, const DateTime&, bool) override {}
};

// No cloud: local changes are not recorded for a sync.
class NullSyncHooks final : public SyncHooks {
public:
    void notifyLocalMutation() override {}
    void setSuccessListener(std::function<void()>) override {}
    void setOnDataChanged(std::function<void()>) override {}
    void startSync() override {}
};

// Keeps no tombstones.
class NullDeletionRecorder final : public DeletionRecorder {
public:
    void recordDeletedPaymentId(const QString&) override {}
};
