#pragma once

#include <QString>

// The answer of an update check: the newer version the maker offers, if any.
struct UpdateInfo {
    bool hasUpdate = false;
    QString currentVersion;
    QString latestVersion; // equals currentVersion when nothing was found
    QString downloadUrl;   // absolute; empty when nothing was found
    QString failure;       // why the check could not be made; empty when it was made

    bool operator==(const UpdateInfo&) const = default;
};
