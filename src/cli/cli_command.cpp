#include "cli/cli_command.h"

#include "core/utils/app_paths.h"
#include "core/utils/settings_store.h"
#include "data/database/sqlite_helper.h"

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

SqliteHelper& CliContext::database() {
    if (!m_database)
        m_database = std::make_unique<SqliteHelper>(AppPaths::databasePath());
    return *m_database;
}

SettingsStore& CliContext::settings() {
    if (!m_settings)
        m_settings = std::make_unique<QSettingsStore>(AppPaths::settingsFilePath());
    return *m_settings;
}

void CliContext::writeRaw(std::string_view bytes) {
    m_out.flush();
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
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
