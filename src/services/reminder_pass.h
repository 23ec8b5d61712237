#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>

class AppServices;

struct ReminderPassResult {
    bool initialized = false;
    QString error;          // why the notification facility could not be used
    int dueCount = 0;       // the summary's count; 0 when no summary was shown
    int shown = 0;          // notifications of today's reminders shown by this pass
    bool answering = false; // notifications with buttons are open: answerReminderClicks waits
};

namespace ReminderPass {
using namespace std::chrono_literals;
// How long a pass stays to answer the buttons of its notifications.
inline constexpr std::chrono::milliseconds kAnswerWindow = 10min;
} // namespace ReminderPass

// The full rescheduling pass for a process that ends soon after it (kavrel --remind and
// kavrelctl remind, run by a daily timer while the window is closed): what falls due later today
// is shown at once rather than lost with the process; later days are left to the next run.
// The plans are read through the repository, so the buttons act on what was shown. Store
// failures throw.
QCoro::Task<ReminderPassResult> runReminderPass(AppServices& services);

// After the pass: answers the buttons of its notifications until all of them are closed or
// `limit` has passed, then shows those still open without buttons, since nobody will answer
// them. Returns at once where notifications carry no buttons.
QCoro::Task<> answerReminderClicks(AppServices& services,
                                   std::chrono::milliseconds limit = ReminderPass::kAnswerWindow);

// Opens the window on a plan (an empty id: just the window), for a process without one:
// starts `program` (kavrel) with "--open-plan", on this process's data folder. A window
// already running takes the request over. False when the program could not be started.
bool startWindowOnPlan(const QString& program, const QString& itemId);
