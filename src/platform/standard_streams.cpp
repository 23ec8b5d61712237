/*
 * Supplies the do-nothing version for every platform except Windows.
 */
#include "platform/standard_streams.h"

#include <QtGlobal>

#if !defined(Q_OS_WIN)
void prepareStandardStreams() {}
#endif
