// Cloud account and sync commands; the password comes from standard input only.

#include "cli/cli_command.h"

#include "platform/hidden_input.h"
#include "services/app_services.h"
#include "services/sync_service.h"
#include "services/tessar_cloud_auth_service.h"

#include <QCoroTask>

namespace {

// initialize is awaited before anything else. The server is set next, so a refused address exits
// with code 2 before the password prompt appears.
int login(CliContext& context, const CliArgs& args) {
    const QString email = args.positional().first().trimmed();
    TessarCloudAuthService& auth = context.services().cloudAuth();
    QCoro::waitFor(auth.initialize());
    if (const auto server = args.value(QStringLiteral("server"))) {
        // setServerUrl returns a message only when it refuses the address. An empty result means
        // it was accepted.
        if (const std::optional<QString> refused = auth.setServerUrl(*server)) {
            context.err() << "kavrelctl login: " << *refused << '\n';
            return kExitUsage;
        }
    }
    const QString password = hidden_input::readSecretLine(QStringLiteral("Şifre: "));
    // The empty check runs after the prompt, because the password is only known then. An email
    // made only of spaces is empty after trimming and is refused here too.
    if (email.isEmpty() || password.isEmpty())
        throw CliUsageError{QStringLiteral("e-posta ve (standart girdiden) şifre gerekli")};

    // login returns a failure message, or nothing on success. A failure goes to stderr with exit
    // code 1.
    const std::optional<QString> failure = QCoro::waitFor(auth.login(email, password));
    if (failure) {
        context.err() << "Giriş başarısız: " << *failure << '\n';
        return kExitFailure;
    }
    context.out() << "Giriş yapıldı: " << auth.displayName() << " <" << auth.email() << ">\n";
    // The credential notice goes to stderr, so stdout holds only the "Giriş yapıldı" line.
    if (!auth.credentialNotice().isEmpty())
        context.err() << auth.credentialNotice() << '\n';
    return kExitOk;
}

// The service is initialized before logout is awaited, matching the order in login.
int logout(CliContext& context, const CliArgs&) {
    TessarCloudAuthService& auth = context.services().cloudAuth();
    QCoro::waitFor(auth.initialize());
    QCoro::waitFor(auth.logout());
    context.out() << "Oturum kapatıldı.\n";
    return kExitOk;
}

enum class CloudAction { sync, push, wipe };

// One sync, push or wipe with the program's own services: the status on success, the status
// and its reason on stderr otherwise.
int runCloudAction(CliContext& context, CloudAction action) {
    // The headless platform reports no connectivity: one run, no automatic syncs.
    SyncService& sync = context.services().sync();
    // initialize is awaited before the chosen action and shutdown runs after it. The status is
    // read only after shutdown, so it reflects the finished run.
    QCoro::waitFor(sync.initialize());
    switch (action) {
    case CloudAction::sync:
        QCoro::waitFor(sync.syncData());
        break;
    case CloudAction::push:
        QCoro::waitFor(sync.forcePushToCloud());
        break;
    case CloudAction::wipe:
        QCoro::waitFor(sync.wipeAllDataLocallyAndOnCloud());
        break;
    }
    sync.shutdown();
    // Only SyncStatus::success counts as success. Any other status goes to stderr as "name:
    // message" when an error message exists, and the exit code is 1.
    const bool succeeded = sync.status() == SyncStatus::success;
    QTextStream& stream = succeeded ? context.out() : context.err();
    stream << syncStatusName(sync.status());
    if (sync.errorMessage())
        stream << ": " << *sync.errorMessage();
    stream << '\n';
    return succeeded ? kExitOk : kExitFailure;
}

int wipeCommand(CliContext& context, const CliArgs& args) {
    // Without --yes this is bad usage, thrown before the sync service is created or touched.
    if (!args.has(QStringLiteral("yes")))
        throw CliUsageError{QStringLiteral("tüm veriler silinir; onay için --yes verin")};
    return runCloudAction(context, CloudAction::wipe);
}

const CliRegistration registration{
    {.name = QStringLiteral("login"),
     .usage = QStringLiteral("[--server ADRES] E-POSTA  (şifre standart girdiden)"),
     .summary = QStringLiteral("Bulut hesabına giriş yapar; şifre güvenli kimlik deposunda "
                               "saklanır."),
     .options = {{QStringLiteral("server"), QStringLiteral("ADRES"),
                  QStringLiteral("Kendi PocketBase sunucunuz (https://...); ayar olarak "
                                 "saklanır.")}},
     .arguments = {QStringLiteral("E-POSTA")},
     .handler = login},
    {.name = QStringLiteral("logout"),
     .summary = QStringLiteral("Bulut oturumunu kapatır ve saklanan şifreyi siler."),
     .handler = logout},
    {.name = QStringLiteral("sync"),
     .summary = QStringLiteral("Buluttaki kaydı alır, birleştirir ve yerel verileri yükler; "
                               "durumu yazar."),
     .handler = [](CliContext& context,
                   const CliArgs&) { return runCloudAction(context, CloudAction::sync); }},
    {.name = QStringLiteral("push"),
     .summary = QStringLiteral("Yerel verileri birleştirmeden buluttaki kaydın üzerine yazar."),
     .handler = [](CliContext& context,
                   const CliArgs&) { return runCloudAction(context, CloudAction::push); }},
    {.name = QStringLiteral("wipe"),
     .usage = QStringLiteral("--yes"),
     .summary = QStringLiteral("Tüm verileri hem bu cihazda hem bulutta siler."),
     .options = {{QStringLiteral("yes"), {}, QStringLiteral("Silmeyi onaylar.")}},
     .handler = wipeCommand},
};

} // namespace
