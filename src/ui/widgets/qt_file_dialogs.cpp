#include "ui/widgets/qt_file_dialogs.h"

#include "core/utils/app_paths.h"

#include <QDir>
#include <QFileDialog>

namespace {

QString filterFor(const QStringList& extensions) {
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    const QString joined = patterns.join(u' ');
    return QStringLiteral("%1 (%2)").arg(extensions.join(QStringLiteral(", ")).toUpper(), joined);
}

std::optional<QString> run(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

std::optional<QString> QtFileDialogs::getSaveFileName(const QString& title,
                                                      const QString& proposedName,
                                                      const QString& extension) {
    QFileDialog dialog(m_parent, title, QDir(AppPaths::documentsDir()).filePath(proposedName),
                       filterFor({extension}));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(extension);
    return run(dialog);
}

std::optional<QString> QtFileDialogs::getOpenFileName(const QString& title,
                                                      const QStringList& extensions) {
    QFileDialog dialog(m_parent, title, AppPaths::documentsDir(), filterFor(extensions));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return run(dialog);
}

std::optional<QString> QtFileDialogs::getExistingDirectory(const QString& title) {
    QFileDialog dialog(m_parent, title, AppPaths::documentsDir());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return run(dialog);
}
