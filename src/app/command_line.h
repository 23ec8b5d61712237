#pragma once

#include <QStringList>

#include <optional>

// What `kavrel` takes on its command line: -h/--help and --version print and exit before any
// window or display is touched, --remind runs one reminder pass without a window, and Qt's own
// options (-platform, -style...) pass on to Qt. Anything else is refused.
namespace KavrelCommandLine {

struct Request {
    std::optional<int> exitCode; // set when the request is done (help or version printed)
    bool remind = false;
};

// Reads the raw arguments, before the application exists.
Request read(int argc, char** argv);

// After QApplication has taken its own options out: exit code 2 with the reason and the
// usage on stderr when something is left that kavrel does not know.
std::optional<int> refuseUnknown(const QStringList& arguments);

} // namespace KavrelCommandLine
