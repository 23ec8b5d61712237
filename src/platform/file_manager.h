#pragma once

#include <QString>

#include <memory>

// Shows a written file to the user in the desktop's file manager.
class FileManager {
public:
    virtual ~FileManager() = default;
    // Opens the file manager with the file selected (or at least its folder). Does nothing
    // when no file exists at the path; never reports a failure.
    virtual void showFile(const QString& path) = 0;

    // The platform's file manager.
    static std::unique_ptr<FileManager> create();
};
