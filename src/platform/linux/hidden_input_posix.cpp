#include "platform/hidden_input.h"

#include <termios.h>
#include <unistd.h>

namespace hidden_input {

struct EchoOff::Saved {
    termios mode{};
};

bool isTerminal() {
    return isatty(STDIN_FILENO) == 1;
}

EchoOff::EchoOff() {
    if (!isTerminal())
        return;
    auto saved = std::make_unique<Saved>();
    if (tcgetattr(STDIN_FILENO, &saved->mode) != 0)
        return;
    termios hidden = saved->mode;
    hidden.c_lflag &= ~tcflag_t(ECHO);
    // The Enter key still moves to the next line, so the next output does not follow the prompt.
    hidden.c_lflag |= ECHONL;
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden) == 0)
        m_saved = std::move(saved);
}

EchoOff::~EchoOff() {
    if (m_saved)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved->mode);
}

} // namespace hidden_input
