#pragma once

// Trace hook of the framework's main operations. It writes nothing in any
// build; the calls mark where a debugging build would report.
void TraceCall(const char* function, int line, const char* format, ...);

#ifdef _WIN32
#define HALVANE_TRACE_NAME(cls, fn) cls "::" fn
#else
#define HALVANE_TRACE_NAME(cls, fn) fn
#endif
