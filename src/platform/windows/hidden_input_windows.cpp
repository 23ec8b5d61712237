/*
 * Hides typed console input on Windows by clearing the echo flag for as long as an EchoOff object
 * lives, then puts the saved mode back.
 */
#include "platform/hidden_input.h"

#include <cstdio>

#include <windows.h>

namespace hidden_input {

struct EchoOff::Saved {
    HANDLE input = nullptr;
    DWORD mode = 0;
};

bool isTerminal() {
    DWORD mode = 0;
    // Succeeds only when standard input is a console, so a pipe or file counts as no terminal.
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

EchoOff::EchoOff() {
    auto saved = std::make_unique<Saved>();
    saved->input = GetStdHandle(STD_INPUT_HANDLE);
    if (!GetConsoleMode(saved->input, &saved->mode))
        return;
    // The mode is kept only once echo is really off, so the destructor restores only what was
    // changed.
    if (SetConsoleMode(saved->input, saved->mode & ~DWORD(ENABLE_ECHO_INPUT)))
        m_saved = std::move(saved);
}

EchoOff::~EchoOff() {
    if (!m_saved)
        return;
    SetConsoleMode(m_saved->input, m_saved->mode);
    // The console showed no line end for the hidden Enter.
    std::fputs("\n", stderr);
}

} // namespace hidden_input
