#include "platform/standard_streams.h"

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <io.h>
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

void prepareStandardStreams() {
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    // Both are 0 without a console (output to a pipe or file): nothing to switch or restore.
    previousOutput = GetConsoleOutputCP();
    previousInput = GetConsoleCP();
    if (previousOutput != 0)
        SetConsoleOutputCP(CP_UTF8);
    if (previousInput != 0)
        SetConsoleCP(CP_UTF8);
    std::atexit(restoreConsole);
    std::fflush(stdout);
    std::fflush(stderr);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}
