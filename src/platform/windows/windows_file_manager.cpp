#include "platform/windows/windows_file_manager.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <string>

#include <windows.h>

#include <objbase.h>
#include <shlobj.h>

namespace {

// The shell call needs COM on this thread. Qt's GUI thread has it already (S_FALSE);
// a thread in another apartment model keeps its own (RPC_E_CHANGED_MODE), which works too.
class ComScope {
public:
    ComScope()
        : m_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~ComScope() {
        if (SUCCEEDED(m_result))
            CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    HRESULT m_result;
};

bool selectInExplorer(const QString& path) {
    const ComScope com;
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    PIDLIST_ABSOLUTE item = ILCreateFromPathW(native.c_str());
    if (!item)
        return false;
    const HRESULT result = SHOpenFolderAndSelectItems(item, 0, nullptr, 0);
    ILFree(item);
    return SUCCEEDED(result);
}

} // namespace

void WindowsFileManager::showFile(const QString& path) {
    const QFileInfo file(path);
    if (!file.exists())
        return;
    if (!selectInExplorer(file.absoluteFilePath()))
        QDesktopServices::openUrl(QUrl::fromLocalFile(file.absolutePath()));
}
