#pragma once

#include <QString>

// Case folding by Turkish rules: "I" folds to "ı" and "İ" to "i", so "IŞIK" finds "ışık" and
// "İzmir" finds "izmir", which the language-neutral lower-casing gets wrong.
QString turkishFold(const QString& text);

// Whether `text` contains `foldedQuery` (already folded with turkishFold) after folding.
bool turkishContains(const QString& text, const QString& foldedQuery);
