// The update check for scripts: what the program's own check would find, without a window.

#include "cli/cli_command.h"

#include "platform/installer_verifier.h"
#include "platform/package_installer.h"
#include "services/update_service.h"

#include <QCoroTask>

#include <nlohmann/json.hpp>

namespace {

int update(CliContext& context, const QStringList& args) {
    const CliArgs parsed(args, {}, {QStringLiteral("check"), QStringLiteral("json")});
    if (!parsed.ok())
        throw CliUsageError{parsed.error()};
    if (!parsed.positional().isEmpty())
        throw CliUsageError{QStringLiteral("fazla argüman: ") + parsed.positional().first()};
    if (!parsed.has(QStringLiteral("check")))
        throw CliUsageError{QStringLiteral("--check gerekli")};

    const std::unique_ptr<InstallerVerifier> verifier =
        createInstallerVerifier();
    const std::unique_ptr<PackageInstaller> installer = createPackageInstaller();
    UpdateService service(*verifier, *installer);
    if (service.config().manifestUrl.trimmed().isEmpty())
        context.err() << "kavrelctl update: güncelleme adresi ayarlı değil "
                         "(KAVREL_UPDATE_MANIFEST_URL)\n";
    // A failed check is the empty answer, as in the program; the reason goes to stderr.
    const UpdateInfo info = QCoro::waitFor(service.checkForUpdates());

    if (parsed.has(QStringLiteral("json"))) {
        const nlohmann::ordered_json object{
            {"hasUpdate", info.hasUpdate},
            {"currentVersion", info.currentVersion.toStdString()},
            {"latestVersion", info.latestVersion.toStdString()},
            {"downloadUrl", info.downloadUrl.toStdString()},
        };
        printJson(context, object.dump(2));
        return kExitOk;
    }
    context.out() << "Mevcut sürüm: " << info.currentVersion << '\n'
                  << "Son sürüm: " << info.latestVersion << '\n'
                  << "İndirme adresi: " << info.downloadUrl << '\n'
                  << (info.hasUpdate ? "Yeni sürüm var." : "Program güncel.") << '\n';
    return kExitOk;
}

const CliRegistration registration{
    {QStringLiteral("update"), QStringLiteral("--check [--json]"),
     QStringLiteral("Güncelleme bildirimini okur: mevcut ve son sürümü ve indirme adresini "
                    "yazar."),
     update},
};

} // namespace
