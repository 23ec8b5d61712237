#pragma once

#include <QObject>
#include <QString>

// Libraries the first window does not need (charts, the credential store, the spreadsheet
// writer, the cryptography) live in plugin modules beside the program, loaded on first use.
namespace PluginModule {

// The root object of module `name` (its file name without prefix or suffix), looked up in
// KAVREL_PLUGIN_DIR, the program's folder and the library folder beside it
// (../lib/<multiarch>/kavrel on Debian); null, with a diagnostic line, when none loads.
// A loaded module stays loaded.
QObject* instance(const QString& name);

// The module's interface `Interface` (declared with Q_DECLARE_INTERFACE), or null.
template <typename Interface> Interface* load(const QString& name) {
    return qobject_cast<Interface*>(instance(name));
}

} // namespace PluginModule
