#pragma once

#include <QString>

// The shortest text that reads back as the same double, with ".0" on whole numbers
// ("4500.0", "33.333333333333336", "NaN", "Infinity"): the form the phone edition writes.
QString doubleToText(double value);
