// Cloud account and sync commands; the password comes from standard input only.

#include "cli/cli_command.h"

#include "services/app_services.h"
#include "services/sync_service.h"
#include "services/tessar_cloud_auth_service.h"

#include <QCoroTask>

#include <cstdio>

namespace {

QStringList positionalOnly(const QStringList& args, const QStringList& flags, int count) {
    CliArgs parsed(args, {}, flags);
    if (!parsed.ok())
        throw CliUsageError{parsed.error()};
    if (parsed.positional().size() != count)
        throw CliUsageError{QStringLiteral("beklenen argüman sayısı: %1").arg(count)};
    return parsed.positional();
}

QString readPasswordLine() {
    QTextStream in(stdin);
    QString line = in.readLine();
    if (line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

int login(CliContext& context, const QStringList& args) {
    const QString email = positionalOnly(args, {}, 1).first().trimmed();
    const QString password = readPasswordLine();
    if (email.isEmpty() || password.isEmpty())
        throw CliUsageError{QStringLiteral("e-posta ve (standart girdiden) şifre gerekli")};

    TessarCloudAuthService& auth = context.services().cloudAuth();
    auth.initialize();
    const std::optional<QString> failure = QCoro::waitFor(auth.login(email, password));
    if (failure) {
        context.err() << "Giriş başarısız: " << *failure << '\n';
        return kExitFailure;
    }
    context.out() << "Giriş yapıldı: " << auth.displayName() << " <" << auth.email() << ">\n";
    if (!auth.credentialNotice().isEmpty())
        context.err() << auth.credentialNotice() << '\n';
    return kExitOk;
}

int logout(CliContext& context, const QStringList& args) {
    positionalOnly(args, {}, 0);
    TessarCloudAuthService& auth = context.services().cloudAuth();
    auth.initialize();
    QCoro::waitFor(auth.logout());
    context.out() << "Oturum kapatıldı.\n";
    return kExitOk;
}

enum class CloudAction { sync, push, wipe };

// One sync, push or wipe with the program's own services; prints the status and message.
int runCloudAction(CliContext& context, CloudAction action) {
    // The headless platform reports no connectivity: one run, no automatic syncs.
    SyncService& sync = context.services().sync();
    sync.initialize();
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
    context.out() << syncStatusName(sync.status());
    if (sync.errorMessage())
        context.out() << ": " << *sync.errorMessage();
    context.out() << '\n';
    return sync.status() == SyncStatus::success ? kExitOk : kExitFailure;
}

int syncCommand(CliContext& context, const QStringList& args) {
    positionalOnly(args, {}, 0);
    return runCloudAction(context, CloudAction::sync);
}

int pushCommand(CliContext& context, const QStringList& args) {
    positionalOnly(args, {}, 0);
    return runCloudAction(context, CloudAction::push);
}

int wipeCommand(CliContext& context, const QStringList& args) {
    CliArgs parsed(args, {}, {QStringLiteral("yes")});
    if (!parsed.ok() || !parsed.positional().isEmpty())
        throw CliUsageError{parsed.ok() ? QStringLiteral("fazla argüman") : parsed.error()};
    if (!parsed.has(QStringLiteral("yes")))
        throw CliUsageError{QStringLiteral("tüm veriler silinir; onay için --yes verin")};
    return runCloudAction(context, CloudAction::wipe);
}

const CliRegistration registration{
    {QStringLiteral("login"), QStringLiteral("E-POSTA  (şifre standart girdiden)"),
     QStringLiteral("Bulut hesabına giriş yapar; şifre güvenli kimlik deposunda saklanır."), login},
    {QStringLiteral("logout"), QString(),
     QStringLiteral("Bulut oturumunu kapatır ve saklanan şifreyi siler."), logout},
    {QStringLiteral("sync"), QString(),
     QStringLiteral("Buluttaki kaydı alır, birleştirir ve yerel verileri yükler; durumu yazar."),
     syncCommand},
    {QStringLiteral("push"), QString(),
     QStringLiteral("Yerel verileri birleştirmeden buluttaki kaydın üzerine yazar."), pushCommand},
    {QStringLiteral("wipe"), QStringLiteral("--yes"),
     QStringLiteral("Tüm verileri hem bu cihazda hem bulutta siler."), wipeCommand},
};

} // namespace
