/*
 * Outside Windows the function is defined here with an empty body.
 */
#include "platform/console_output.h"

#include <QtGlobal>

#if !defined(Q_OS_WIN)
void useUtf8Console() {}
#endif
