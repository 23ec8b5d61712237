#pragma once

#include <QString>

// A new random (version 4) identifier in lowercase hyphenated form, without braces.
QString newUuid();
