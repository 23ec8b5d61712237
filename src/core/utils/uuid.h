#pragma once

#include <QString>

// A new random (version 4) identifier in lowercase hyphenated form, without braces.
QString newUuid();

// A name-based (version 5) identifier in the same form: the same `name` always gives the same
// id, so records that two devices make from the same data on their own meet as one.
QString nameBasedUuid(const QString& name);
