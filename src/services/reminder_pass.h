#pragma once

#include "data/models/payment_item.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

class Notifier;
class NotificationService;

struct ReminderPassResult {
    bool initialized = false;
    QString error;    // why the notification facility could not be used
    int dueCount = 0; // the summary's count; 0 when no summary was shown
    int shown = 0;    // reminders of today shown by this pass
};

// The full rescheduling pass for a process that ends right after it (kavrelctl remind, run by
// a daily timer while the window is closed): what falls due later today is shown at once rather
// than lost with the process; later days are left to the next run. `service` must be built on
// `notifier`.
QCoro::Task<ReminderPassResult> runReminderPass(Notifier& notifier, NotificationService& service,
                                                QList<PaymentItem> items);
