#pragma once

#include "platform/file_manager.h"

// Opens an Explorer window on the file's folder with the file selected
// (SHOpenFolderAndSelectItems); when the shell refuses, opens the folder instead.
class WindowsFileManager final : public FileManager {
public:
    WindowsFileManager() = default;

    void showFile(const QString& path) override;
};
