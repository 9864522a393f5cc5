/*
 * Formats local time with its offset from universal time, squeezes a compile date and time into a
 * bracketed stamp, and polls a clock against a stored start.
 */
#include "plug/TimeStamps.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

int UtcOffsetMinutes(int localHour, int localMinute, int localYearDay, int utcHour, int utcMinute, int utcYearDay)
{
  // Local 01:30 on day 11 against 23:30 universal on day 10 gives -1320 here; the day step adds
  // 1440 to make 120.
  int offset = localHour * 60 + localMinute - (utcHour * 60 + utcMinute);
  // A gap of two or more means a turn of the year: 31 December (364) against 1 January (0) is
  // local time one day behind.
  int days = localYearDay - utcYearDay;
  if (days == 1 || days == -1)
    offset += 1440 * days;
  else if (days >= 2)
    offset -= 1440; // local clock still in the previous year
  else if (days <= -2)
    offset += 1440; // local clock already in the next year
  return offset;
}

const char* LocalTimeStamp()
{
  static char text[64];
  std::time_t now = std::time(nullptr);
  std::tm local{};
  std::tm utc{};
#ifdef _WIN32
  localtime_s(&local, &now);
  gmtime_s(&utc, &now);
#else
  localtime_r(&now, &local);
  gmtime_r(&now, &utc);
#endif
  std::size_t n = std::strftime(text, 32, "%Y%m%d %H:%M ", &local);
  int offset = UtcOffsetMinutes(local.tm_hour, local.tm_min, local.tm_yday, utc.tm_hour, utc.tm_min, utc.tm_yday);
  int magnitude = std::abs(offset);
  // The sign is written apart from the magnitude, so -210 gives "-0330".
  std::snprintf(text + n, sizeof text - n, "%s%02d%02d", offset < 0 ? "-" : "+", magnitude / 60, magnitude % 60);
  return text;
}

const char* CompileTimeStamp(const char* date, const char* time, const char* prefix)
{
  static char text[512];
  char stamp[16];
  std::snprintf(stamp, 8, "[%s", date ? date : "");
  // Drops the blank after the month by shifting the rest and its terminator left: "[Jan 15"
  // becomes "[Jan15", and the stamp ends as "[Jan15 12:34]".
  std::size_t len = std::strlen(stamp);
  if (len > 4)
    std::memmove(stamp + 4, stamp + 5, len - 4);
  len = std::strlen(stamp);
  std::snprintf(stamp + len, 13 - len, " %s", time ? time : "");
  len = std::strlen(stamp);
  std::snprintf(stamp + len, sizeof stamp - len, "]");
  std::snprintf(text, sizeof text, "%s %s", prefix ? prefix : "", stamp);
  return text;
}

void IClockTimer::Start()
{
  mStart = static_cast<long>(std::clock());
}

bool IClockTimer::Elapsed(double seconds)
{
  long now = static_cast<long>(std::clock());
  if (static_cast<double>(now - mStart) > seconds * 1000000.0)
  {
    mStart = now;
    return true;
  }
  return false;
}
