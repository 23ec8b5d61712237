// The update check for scripts: what the program's own check would find, without a window.

#include "cli/cli_command.h"

#include "services/app_services.h"
#include "services/update_service.h"

#include <QCoroTask>

#include <nlohmann/json.hpp>

namespace {

// --check is the only action, and without it the command is a usage error. The check runs
// synchronously through QCoro::waitFor. A reported failure gives exit code kExitFailure. Otherwise
// the result is printed as JSON or as four text lines.
int update(CliContext& context, const CliArgs& args) {
    if (!args.has(QStringLiteral("check")))
        throw CliUsageError{QStringLiteral("--check gerekli")};

    UpdateService& service = context.services().updates();
    const UpdateService::CheckOutcome outcome =
        QCoro::waitFor(service.checkForUpdatesReportingFailure());
    // Unlike the window, which stays silent, a script must tell "up to date" from "unknown".
    if (outcome.failure) {
        context.err() << "Güncelleme denetlenemedi: " << *outcome.failure;
        // When the configured manifest URL is blank after trimming, the name
        // KAVREL_UPDATE_MANIFEST_URL is added to the message as a hint.
        if (service.config().manifestUrl.trimmed().isEmpty())
            context.err() << " (KAVREL_UPDATE_MANIFEST_URL)";
        context.err() << '\n';
        return kExitFailure;
    }
    const UpdateInfo& info = outcome.info;
    if (args.has(QStringLiteral("json"))) {
        // ordered_json keeps keys in insertion order, so scripts always see hasUpdate,
        // currentVersion, latestVersion and downloadUrl in that order.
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
    {.name = QStringLiteral("update"),
     .usage = QStringLiteral("--check [--json]"),
     .summary = QStringLiteral("Güncelleme bildirimini okur: mevcut ve son sürümü ve indirme "
                               "adresini yazar; denetlenemezse 1 ile çıkar."),
     .options = {{QStringLiteral("check"), {}, QStringLiteral("Güncellemeyi denetler.")},
                 {QStringLiteral("json"), {}, QStringLiteral("Sonucu JSON olarak yazar.")}},
     .handler = update},
};

} // namespace
