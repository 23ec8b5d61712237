/*
 * Registers, queries and deletes a daily Task Scheduler task through COM, each public call opening
 * the scheduler's root folder afresh. Every failure becomes a std::runtime_error that carries the
 * step and the HRESULT; isAvailable and isEnabled turn that into false, while setEnabled lets it
 * reach the caller. The task definition is built as XML naming the running program's path, so
 * enabling the task again after the program has moved points it at the new path.
 */
#include "platform/windows/task_scheduler_reminder_timer.h"

#include <QCoreApplication>
#include <QDir>

#include <stdexcept>

#include <objbase.h>
#include <oleauto.h>
#include <taskschd.h>
#include <windows.h>
#include <wrl/client.h>

using Microsoft::WRL::ComPtr;

namespace {

// COM for the calling thread for one operation; the window's thread already has it.
class ComScope {
public:
    // CoInitializeEx succeeds when COM is already set up on this thread too, and each success must
    // be balanced by CoUninitialize; a thread already in another apartment mode fails here and is
    // then left alone.
    ComScope()
        : m_owned(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComScope() {
        if (m_owned)
            CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool m_owned;
};

class Bstr {
public:
    // The length is in UTF-16 code units, which matches QString's storage, so no terminating null
    // has to be present in the source.
    explicit Bstr(const QString& text)
        : m_value(SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()),
                                    UINT(text.size()))) {}
    explicit Bstr(const wchar_t* text)
        : m_value(SysAllocString(text)) {}
    ~Bstr() { SysFreeString(m_value); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    operator BSTR() const { return m_value; }

private:
    BSTR m_value;
};

// The code is printed in hexadecimal, for example a missing file becomes 0x80070002, to match how
// the system reports it.
[[noreturn]] void fail(const char* what, HRESULT result) {
    throw std::runtime_error(std::string("Görev Zamanlayıcı: ") + what + " (0x" +
                             QString::number(quint32(result), 16).toStdString() + ")");
}

ComPtr<ITaskFolder> rootFolder() {
    ComPtr<ITaskService> service;
    HRESULT result =
        CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService,
                         reinterpret_cast<void**>(service.GetAddressOf()));
    if (FAILED(result))
        fail("hizmet bulunamadı", result);
    VARIANT none;
    VariantInit(&none);
    // Empty variants connect to the local machine as the current user.
    result = service->Connect(none, none, none, none);
    if (FAILED(result))
        fail("hizmete bağlanılamadı", result);
    ComPtr<ITaskFolder> folder;
    Bstr root(L"\\");
    result = service->GetFolder(root, folder.GetAddressOf());
    if (FAILED(result))
        fail("görev klasörü açılamadı", result);
    return folder;
}

// The task's definition (Task Scheduler XML) for the program at `program`.
QString taskXml(const QString& program) {
    // The path is escaped so that characters such as "&" in a folder name keep the XML
    // well-formed. StartWhenAvailable runs a missed day later, IgnoreNew drops a start while one
    // still runs, and each run is stopped after ten minutes.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
                          "<Task version=\"1.2\" "
                          "xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\n"
                          "  <RegistrationInfo><Description>Kavrel ödeme hatırlatmaları her gün "
                          "09:30'da</Description></RegistrationInfo>\n"
                          "  <Triggers><CalendarTrigger>\n"
                          "    <StartBoundary>2024-01-01T09:30:00</StartBoundary>\n"
                          "    <ScheduleByDay><DaysInterval>1</DaysInterval></ScheduleByDay>\n"
                          "  </CalendarTrigger></Triggers>\n"
                          "  <Principals><Principal id=\"Author\">"
                          "<LogonType>InteractiveToken</LogonType></Principal></Principals>\n"
                          "  <Settings>\n"
                          "    <StartWhenAvailable>true</StartWhenAvailable>\n"
                          "    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>\n"
                          "    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>\n"
                          "    <ExecutionTimeLimit>PT10M</ExecutionTimeLimit>\n"
                          "    <MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>\n"
                          "  </Settings>\n"
                          "  <Actions Context=\"Author\"><Exec>\n"
                          "    <Command>%1</Command>\n"
                          "    <Arguments>--remind</Arguments>\n"
                          "  </Exec></Actions>\n"
                          "</Task>\n")
        .arg(QDir::toNativeSeparators(program).toHtmlEscaped());
}

} // namespace

QCoro::Task<bool> TaskSchedulerReminderTimer::isAvailable() {
    ComScope com;
    try {
        // Reaching the root folder is the whole test; the folder itself is discarded.
        rootFolder();
        co_return true;
    } catch (const std::exception&) {
        co_return false;
    }
}

QCoro::Task<bool> TaskSchedulerReminderTimer::isEnabled() {
    ComScope com;
    try {
        ComPtr<IRegisteredTask> task;
        Bstr name(kTaskName);
        // A task that does not exist reads as disabled rather than as an error.
        if (FAILED(rootFolder()->GetTask(name, task.GetAddressOf())))
            co_return false;
        VARIANT_BOOL enabled = VARIANT_FALSE;
        co_return SUCCEEDED(task->get_Enabled(&enabled)) && enabled != VARIANT_FALSE;
    } catch (const std::exception&) {
        co_return false;
    }
}

QCoro::Task<> TaskSchedulerReminderTimer::setEnabled(bool enabled) {
    ComScope com;
    // Any failure to reach the scheduler is thrown from here to the caller, as the interface
    // expects.
    ComPtr<ITaskFolder> folder = rootFolder();
    Bstr name(kTaskName);
    if (!enabled) {
        const HRESULT result = folder->DeleteTask(name, 0);
        // Deleting a task that is already gone counts as success, so disabling twice is harmless.
        if (FAILED(result) && result != HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND))
            fail("görev silinemedi", result);
        co_return;
    }
    Bstr xml(taskXml(QCoreApplication::applicationFilePath()));
    VARIANT none;
    VariantInit(&none);
    ComPtr<IRegisteredTask> task;
    // Create-or-update replaces an existing task of the same name, and the interactive logon runs
    // it only while the user is logged on.
    const HRESULT result =
        folder->RegisterTask(name, xml, TASK_CREATE_OR_UPDATE, none, none,
                             TASK_LOGON_INTERACTIVE_TOKEN, none, task.GetAddressOf());
    if (FAILED(result))
        fail("görev kaydedilemedi", result);
    co_return;
}
