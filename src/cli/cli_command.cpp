#include "cli/cli_command.h"

#include "data/repositories/payment_repository.h"
#include "platform/platform_services.h"
#include "services/app_services.h"

#include <cstdio>

namespace {
QList<CliCommand>& registry() {
    static QList<CliCommand> commands;
    return commands;
}
} // namespace

CliContext::CliContext()
    : m_out(stdout)
    , m_err(stderr) {}

CliContext::~CliContext() = default;

AppServices& CliContext::services() {
    if (!m_services) {
        AppServicesSetup setup = AppServicesSetup::forDataFolder(Platform::headless());
        setup.oneShot = true;
        m_services = std::make_unique<AppServices>(std::move(setup));
    }
    return *m_services;
}

PaymentRepository& CliContext::loadedRepository() {
    PaymentRepository& repository = services().repository();
    repository.reloadAfterSync();
    return repository;
}

CliArgs::CliArgs(const QStringList& args, const QStringList& valueOptions,
                 const QStringList& flags) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (!arg.startsWith(QStringLiteral("--"))) {
            m_positional.append(arg);
            continue;
        }
        const QString name = arg.mid(2);
        if (flags.contains(name)) {
            m_flags.append(name);
        } else if (valueOptions.contains(name)) {
            if (i + 1 >= args.size()) {
                m_error = QStringLiteral("--%1 bir değer bekliyor").arg(name);
                return;
            }
            m_values[name] = args[++i];
        } else {
            m_error = QStringLiteral("bilinmeyen seçenek: ") + arg;
            return;
        }
    }
}

std::optional<QString> CliArgs::value(const QString& name) const {
    const auto it = m_values.find(name);
    return it == m_values.end() ? std::nullopt : std::optional<QString>(*it);
}

CliRegistration::CliRegistration(std::initializer_list<CliCommand> commands) {
    for (const CliCommand& command : commands)
        registry().append(command);
}

const QList<CliCommand>& cliCommands() {
    return registry();
}

void printJson(CliContext& context, const std::string& json) {
    context.out() << QString::fromStdString(json) << '\n';
}
