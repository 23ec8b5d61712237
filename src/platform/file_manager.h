#pragma once

#include <QString>

// Shows a written file to the user in the desktop's file manager.
class FileManager {
public:
    virtual ~FileManager() = default;
    // Opens the file manager with the file selected (or at least its folder). Does nothing
    // when no file exists at the path; never reports a failure.
    virtual void showFile(const QString& path) = 0;
};

// Where no file manager can be asked: written files are not shown.
class NullFileManager final : public FileManager {
public:
    void showFile(const QString&) override {}
};
