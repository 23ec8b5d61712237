// Reminders while the window is closed: one pass over the plans, run by a daily timer.

#include "cli/cli_command.h"

#include "data/database/sqlite_helper.h"
#include "platform/notifier.h"
#include "services/app_services.h"
#include "services/notification_service.h"
#include "services/reminder_pass.h"

namespace {

int remind(CliContext& context, const CliArgs&) {
    QList<PaymentItem> items = context.services().store().getAllPaymentItems(false);
    AppServices& services = context.services();
    const ReminderPassResult result = QCoro::waitFor(
        runReminderPass(*services.platform().notifier, services.notifications(), std::move(items)));
    if (!result.initialized) {
        context.err() << "kavrelctl remind: masaüstü bildirim sunucusuna ulaşılamadı ("
                      << result.error << ")\n";
        return kExitFailure;
    }
    context.out() << "Bugünün hatırlatmaları: " << result.shown << " bildirim gösterildi.\n";
    if (result.dueCount > 0)
        context.out() << "Özet bildirimi: " << result.dueCount
                      << " ödeme 3 gün içinde bekliyor ya da gecikti.\n";
    else
        context.out() << "3 gün içinde bekleyen ya da geciken ödeme yok.\n";
    return kExitOk;
}

const CliRegistration registration{
    {.name = QStringLiteral("remind"),
     .summary = QStringLiteral("Hatırlatmaları bir kez işler: bugünün hatırlatmalarını ve "
                               "yaklaşan ya da geciken ödemelerin özetini masaüstü bildirimi "
                               "olarak gösterir."),
     .handler = remind},
};

} // namespace
