#include "ui/widgets/qt_file_dialogs.h"

#include "core/utils/app_paths.h"

#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QMimeDatabase>

namespace {

// Icons and type names from the file name alone. The toolkit's provider reads the start of
// every listed file to guess its type; opening and closing the database file that way drops
// the locks SQLite holds on it, after which another process may delete the live WAL.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo& info) const override {
        if (info.isDir())
            return icon(Folder);
        const QIcon themed = QIcon::fromTheme(mimeOf(info).iconName());
        return themed.isNull() ? icon(File) : themed;
    }

    QString type(const QFileInfo& info) const override {
        if (info.isDir())
            return QFileIconProvider::type(info);
        const QMimeType mime = mimeOf(info);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    QMimeType mimeOf(const QFileInfo& info) const {
        return m_mimes.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }

    QMimeDatabase m_mimes;
};

QString filterFor(const QStringList& extensions) {
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    const QString joined = patterns.join(u' ');
    return QStringLiteral("%1 (%2)").arg(extensions.join(QStringLiteral(", ")).toUpper(), joined);
}

// The documents folder, unless the database lives there (KAVREL_DATA_DIR): then the home folder.
QString startFolder() {
    const QString documents = AppPaths::documentsDir();
    return QDir(documents) == QDir(AppPaths::dataDir()) ? QDir::homePath() : documents;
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
    NameOnlyIconProvider icons;
    // The provider is in place before the dialog lists a folder.
    QFileDialog dialog(m_parent, title, QString(), filterFor({extension}));
    dialog.setIconProvider(&icons);
    dialog.setDirectory(startFolder());
    dialog.selectFile(proposedName);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(extension);
    return run(dialog);
}

std::optional<QString> QtFileDialogs::getOpenFileName(const QString& title,
                                                      const QStringList& extensions) {
    NameOnlyIconProvider icons;
    QFileDialog dialog(m_parent, title, QString(), filterFor(extensions));
    dialog.setIconProvider(&icons);
    dialog.setDirectory(startFolder());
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
