/*
 * Turns any exception's what() text into a QString, read as UTF-8.
 */
#include "core/utils/errors.h"

QString errorText(const std::exception& error) {
    return QString::fromUtf8(error.what());
}
