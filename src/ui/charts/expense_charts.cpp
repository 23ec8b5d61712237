#include "ui/charts/expense_charts.h"

#include "app_config_defaults.h"
#include "core/utils/diagnostic_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QPluginLoader>

namespace {

QStringList searchFolders() {
    QStringList folders;
    const QString fromEnvironment = qEnvironmentVariable("KAVREL_PLUGIN_DIR");
    if (!fromEnvironment.isEmpty())
        folders.append(fromEnvironment);
    const QString programFolder = QCoreApplication::applicationDirPath();
    folders.append(programFolder);
    folders.append(programFolder + QStringLiteral("/../" KAVREL_PLUGIN_INSTALL_DIR));
    return folders;
}

ExpenseChartFactory* load() {
    QStringList tried;
    for (const QString& folder : searchFolders()) {
        QPluginLoader loader(QDir(folder).filePath(QStringLiteral("kavrel_charts")));
        if (QObject* instance = loader.instance()) {
            if (auto* factory = qobject_cast<ExpenseChartFactory*>(instance))
                return factory;
        }
        tried.append(loader.errorString());
    }
    logDiagnostic(QStringLiteral("ExpenseCharts load error"), tried.join(QStringLiteral("; ")));
    return nullptr;
}

} // namespace

namespace ExpenseCharts {

ExpenseChartFactory* factory() {
    static ExpenseChartFactory* const loaded = load();
    return loaded;
}

} // namespace ExpenseCharts
