#include "platform/console_output.h"

#include <cstdlib>

#include <windows.h>

namespace {

// The console belongs to the shell that started the program: its code pages go back.
UINT previousOutput = 0;
UINT previousInput = 0;

void restoreConsole() {
    if (previousOutput != 0)
        SetConsoleOutputCP(previousOutput);
    if (previousInput != 0)
        SetConsoleCP(previousInput);
}

} // namespace

void useUtf8Console() {
    if (previousOutput != 0 || previousInput != 0)
        return;
    // No console (output to a pipe or file): the bytes go out unchanged.
    previousOutput = GetConsoleOutputCP();
    previousInput = GetConsoleCP();
    if (previousOutput != 0)
        SetConsoleOutputCP(CP_UTF8);
    if (previousInput != 0)
        SetConsoleCP(CP_UTF8);
    std::atexit(restoreConsole);
}
