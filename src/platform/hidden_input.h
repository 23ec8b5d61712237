#pragma once

#include <QString>

#include <memory>

// Standard input of a command-line program, for secrets.
namespace hidden_input {

// Whether standard input is a terminal (a person typing) rather than a pipe or file.
bool isTerminal();

// Keeps the typed characters off the screen while it lives, when standard input is a
// terminal; restores the terminal as it was. Does nothing for a pipe or file.
class EchoOff {
public:
    EchoOff();
    ~EchoOff();
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> m_saved;
};

// One line of standard input without its line end. On a terminal `prompt` goes to standard
// error first and the typed text is not shown.
QString readSecretLine(const QString& prompt);

} // namespace hidden_input
