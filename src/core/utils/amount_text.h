#pragma once

#include <QString>

#include <optional>

// Reads a money amount as a Turkish user types it, for the form and the command line alike:
// grouping dots with a decimal comma ("1.250,50", "12.500"), or a plain decimal point or comma
// ("1250.50", "1250,50"). Blanks around the text are allowed. Anything else (signs, letters,
// both marks in the wrong order, misplaced grouping) is refused rather than read in part, so
// "1.250,50" can never become 1,25.
namespace AmountText {

// The amount, or empty when the text is empty or does not read as a whole amount.
std::optional<double> read(const QString& text);

// The hint shown beside a refused amount.
QString refusalHint();

} // namespace AmountText
