#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The platform's file-save and file-open dialogs. The ui layer provides the real one; services
// receive this interface, so tests answer the dialogs with PresetFileDialogs.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Asks where to save. `proposedName` is a bare file name offered in the user's documents
    // folder; `extension` (without the dot) is the single allowed one. Empty when cancelled.
    virtual std::optional<QString> getSaveFileName(const QString& title,
                                                   const QString& proposedName,
                                                   const QString& extension) = 0;
    // Asks for an existing file with one of `extensions`. Empty when cancelled.
    virtual std::optional<QString> getOpenFileName(const QString& title,
                                                   const QStringList& extensions) = 0;
    // Asks for an existing folder. Empty when cancelled.
    virtual std::optional<QString> getExistingDirectory(const QString& title) = 0;
};

// Answers the dialogs from a queue (an empty queue cancels) and remembers what was asked.
class PresetFileDialogs : public FileDialogs {
public:
    struct Request {
        QString title;
        QString proposedName; // save dialogs only
        QStringList extensions;
    };

    void setNextFileName(std::optional<QString> path) { m_answers.append(std::move(path)); }
    const QList<Request>& requests() const { return m_requests; }

    std::optional<QString> getSaveFileName(const QString& title, const QString& proposedName,
                                           const QString& extension) override {
        m_requests.append({title, proposedName, {extension}});
        return next();
    }
    std::optional<QString> getOpenFileName(const QString& title,
                                           const QStringList& extensions) override {
        m_requests.append({title, {}, extensions});
        return next();
    }
    std::optional<QString> getExistingDirectory(const QString& title) override {
        m_requests.append({title, {}, {}});
        return next();
    }

private:
    std::optional<QString> next() {
        return m_answers.isEmpty() ? std::nullopt : m_answers.takeFirst();
    }

    QList<std::optional<QString>> m_answers;
    QList<Request> m_requests;
};
