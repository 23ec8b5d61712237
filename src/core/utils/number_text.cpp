/*
 * Formats a double with std::to_chars, whose shortest form reads back as the same value, and
 * spells NaN and the infinities itself rather than as to_chars writes them.
 */
#include "core/utils/number_text.h"

#include <charconv>
#include <cmath>

QString doubleToText(double value) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    // to_chars writes 4500.0 as "4500", and the suffix makes it "4500.0"; a text with an exponent,
    // such as "1e+20", is left as it is.
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}
