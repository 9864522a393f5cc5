/*
 * Gives the trace hook an empty body, so its arguments go unused.
 */
#include "plug/Trace.h"

void TraceCall(const char*, int, const char*, ...) {}
