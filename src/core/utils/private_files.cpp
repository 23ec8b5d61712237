/*
 * Makes folders and files open to their owner only; ensurePrivateFile calls ensureFolder for the
 * parent first, then narrows an existing file or creates an empty one.
 */
#include "core/utils/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace private_files {

bool ensureFolder(const QString& dir) {
    const QFileInfo info(dir);
    if (info.isDir())
        return true;
    // mkpath also makes missing parents, but only the last folder is narrowed below; parents made
    // on the way keep the default permissions.
    if (!QDir().mkpath(info.absoluteFilePath()))
        return false;
    return QFile::setPermissions(info.absoluteFilePath(), kOwnerOnlyDir);
}

void ensurePrivateFile(const QString& path) {
    const QFileInfo info(path);
    // The result is not checked: when the folder cannot be made, the open below fails and no file
    // is created.
    ensureFolder(info.absolutePath());
    if (info.exists()) {
        QFile::setPermissions(path, kOwnerOnly);
        return;
    }
    QFile file(path);
    // NewOnly: never truncate a file that appeared in the meantime.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
        file.close();
}

} // namespace private_files
