#pragma once

#include <QString>

// A hash of a text that is the same in every run and on every platform, within the
// non-negative 32-bit signed range: notification numbers must survive restarts so that a
// notification scheduled in one run can be cancelled in the next.
int stableHash(const QString& text);
