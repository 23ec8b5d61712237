/*
 * Loads a plugin module by trying a fixed list of folders in order and returning the first root
 * object that loads. searchFolders builds the list, and instance tries each folder, gathering
 * every loader's error into one diagnostic line when none succeeds.
 */
#include "core/utils/plugin_module.h"

#include "app_config_defaults.h"
#include "core/utils/diagnostic_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>
#include <QStringList>

namespace {

QStringList searchFolders() {
    QStringList folders;
    const QString fromEnvironment = qEnvironmentVariable("KAVREL_PLUGIN_DIR");
    if (!fromEnvironment.isEmpty())
        folders.append(fromEnvironment);
    const QString programFolder = QCoreApplication::applicationDirPath();
    folders.append(programFolder);
    // The install folder relative to the program's folder, as the build configuration's
    // KAVREL_PLUGIN_INSTALL_DIR names it.
    folders.append(programFolder + QStringLiteral("/../" KAVREL_PLUGIN_INSTALL_DIR));
    return folders;
}

} // namespace

namespace PluginModule {

QObject* instance(const QString& name) {
    QStringList tried;
    for (const QString& folder : searchFolders()) {
        QPluginLoader loader(QDir(folder).filePath(name));
        if (QObject* root = loader.instance())
            return root;
        // One error per folder, in search order, joined by "; " for the log.
        tried.append(loader.errorString());
    }
    logDiagnostic(QStringLiteral("Modül yüklenemedi (%1)").arg(name),
                  tried.join(QStringLiteral("; ")));
    return nullptr;
}

} // namespace PluginModule
