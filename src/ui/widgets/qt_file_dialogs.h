#pragma once

#include "platform/file_dialogs.h"

#include <QPointer>
#include <QWidget>

// The file dialogs of the toolkit, opened over `parent`; a save dialog starts in the
// documents folder with the proposed name and adds the extension when the user leaves it out.
class QtFileDialogs : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget* parent = nullptr)
        : m_parent(parent) {}

    void setParent(QWidget* parent) { m_parent = parent; }

    std::optional<QString> getSaveFileName(const QString& title, const QString& proposedName,
                                           const QString& extension) override;
    std::optional<QString> getOpenFileName(const QString& title,
                                           const QStringList& extensions) override;
    std::optional<QString> getExistingDirectory(const QString& title) override;

private:
    QPointer<QWidget> m_parent;
};
