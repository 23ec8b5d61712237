#include "platform/hidden_input.h"

#include <QTextStream>

#include <cstdio>

namespace hidden_input {

QString readSecretLine(const QString& prompt) {
    QString line;
    {
        // Echo goes off before the prompt shows, so nothing typed after it is ever echoed.
        const EchoOff hidden;
        if (isTerminal()) {
            QTextStream err(stderr);
            err << prompt;
            err.flush();
        }
        QTextStream in(stdin);
        line = in.readLine();
    }
    if (line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

} // namespace hidden_input
