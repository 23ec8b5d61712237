// Reminders while the window is closed: one pass over the plans, run by a daily timer.

#include "cli/cli_command.h"

#include "core/utils/app_paths.h"
#include "platform/single_instance.h"
#include "services/app_services.h"
#include "services/notification_service.h"
#include "services/reminder_actions.h"
#include "services/reminder_pass.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The window's program: beside this one (a build or an installation), else on the path.
QString windowProgram() {
    // The first candidate is a program named kavrel in the same directory as this executable;
    // isExecutable is false when that file is missing. Otherwise the path is searched, and
    // findExecutable returns an empty string when nothing is found.
    const QFileInfo beside(QDir(QCoreApplication::applicationDirPath()), QStringLiteral("kavrel"));
    if (beside.isExecutable())
        return beside.filePath();
    return QStandardPaths::findExecutable(QStringLiteral("kavrel"));
}

// The order of steps matters. First it checks for an open window. Then it sets up the notification
// actions, runs one reminder pass synchronously and reports the result. Only if the pass says
// buttons may be answered does it block a second time to serve the clicks.
int remind(CliContext& context, const CliArgs& parsed) {

    // The open window shows the reminders itself; a second set would only repeat them.
    if (SingleInstance::isRunning(AppPaths::databasePath())) {
        context.out() << "Kavrel penceresi açık: hatırlatmaları pencere gösteriyor.\n";
        return kExitOk;
    }
    AppServices& services = context.services();
    // --no-wait turns off notification actions, so the pass shows notifications without buttons
    // and the answering wait below is skipped.
    const bool wait = !parsed.has(QStringLiteral("no-wait"));
    services.notifications().setOffersActions(wait);
    // A click on a notification that opens a plan launches the window program on that plan's id.
    services.reminderActions().setPlanOpener(
        [](const QString& itemId) { startWindowOnPlan(windowProgram(), itemId); });
    // QCoro::waitFor runs the coroutine to completion here, so the command stays synchronous like
    // the others.
    const ReminderPassResult result = QCoro::waitFor(runReminderPass(services));
    // When the notification server cannot be reached, the pass's error is printed and the exit
    // code is kExitFailure.
    if (!result.initialized) {
        context.err() << "kavrelctl remind: masaüstü bildirim sunucusuna ulaşılamadı ("
                      << result.error << ")\n";
        return kExitFailure;
    }
    // A withheld disclosure still counts as success, because nothing was wrong with the run
    // itself.
    if (services.notifications().disclosure() == NotificationDisclosure::withheld) {
        context.out() << "Kullanıcı sözleşmesi henüz kabul edilmedi: bildirim gösterilmedi.\n";
        return kExitOk;
    }
    context.out() << "Bugünün hatırlatmaları: " << result.shown << " bildirim gösterildi.\n";
    if (result.dueCount > 0)
        context.out() << "Özet bildirimi: " << result.dueCount
                      << " ödeme 3 gün içinde bekliyor ya da gecikti.\n";
    else
        context.out() << "3 gün içinde bekleyen ya da geciken ödeme yok.\n";
    // The minutes shown are the answer window's count divided by 60000, so the count is taken in
    // milliseconds; 600000 would print 10. The flush makes the text appear before the command
    // blocks in answerReminderClicks.
    if (result.answering) {
        context.out() << "Bildirimlerin düğmeleri en çok "
                      << ReminderPass::kAnswerWindow.count() / 60000
                      << " dakika yanıtlanır (bildirimler kapanınca biter).\n";
        context.out().flush();
        QCoro::waitFor(answerReminderClicks(services));
    }
    return kExitOk;
}

const CliRegistration registration{
    {.name = QStringLiteral("remind"),
     .summary = QStringLiteral(
         "Hatırlatmaları bir kez işler: bugünün hatırlatmalarını ve yaklaşan ya da "
         "geciken ödemelerin özetini masaüstü bildirimi olarak gösterir; bildirimlerin "
         "Ödendi / Yarın Hatırlat düğmelerini bildirimler kapanana dek (en çok 10 "
         "dakika) yanıtlar."),
     .options = {{QStringLiteral("no-wait"),
                  {},
                  QStringLiteral("Düğmesiz bildirimler gösterir ve beklemeden çıkar.")}},
     .handler = remind},
};

} // namespace
