#pragma once

#include <QString>

// Numbers as the screens show them, in Turkish notation: decimal comma, "." between thousands.
// Money goes through CurrencyFormatter, which uses these for its short forms.
namespace NumberFormat {

// "%7,9", "%100", "%0,0": the sign first, as Turkish writes it.
QString percent(double value, int decimals);
// The short form of a non-negative amount, for chart axes and labels: "" for 0 or less,
// the whole part below 1 000 ("999"), then one decimal (none when it is ,0) with the unit
// "B" (bin), "Mn" (milyon) or "Mr" (milyar): "1,5 B", "2 B", "28,4 Mn", "1,2 Mr".
QString compact(double value);

} // namespace NumberFormat
