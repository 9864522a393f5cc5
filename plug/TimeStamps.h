#pragma once

// Texts for the trace hook. Each keeps its last result in a static buffer
// shared by every instance in the module; callers run under the creation lock.
const char* LocalTimeStamp();
const char* CompileTimeStamp(const char* date, const char* time, const char* prefix);

// Offset of local time from universal time in minutes, from the broken-down
// local and universal times of the same instant.
int UtcOffsetMinutes(int localHour, int localMinute, int localYearDay, int utcHour, int utcMinute, int utcYearDay);

struct IClockTimer
{
  long mStart = 0;

  void Start();
  bool Elapsed(double seconds);
};
