/*
 * Unpacks a packed version and gives it as a decimal number or as text.
 */
#include "plug/Version.h"

#include <cstdio>

void SplitVersion(int packed, int* major, int* minor, int* revision)
{
  // Unsigned, so a major above 0x7FFF does not come out negative.
  unsigned u = static_cast<unsigned>(packed);
  *major = static_cast<int>(u >> 16);
  *minor = static_cast<int>((u >> 8) & 0xFF);
  *revision = static_cast<int>(u & 0xFF);
}

int VersionAsDecimal(int packed)
{
  int major, minor, revision;
  SplitVersion(packed, &major, &minor, &revision);
  // 0x00010104 gives 10104; minor and revision keep separate digits while below 100.
  return major * 10000 + minor * 100 + revision;
}

void FormatVersion(int packed, char* out, int outSize)
{
  if (!out || outSize <= 0)
    return;
  int major, minor, revision;
  SplitVersion(packed, &major, &minor, &revision);
  std::snprintf(out, static_cast<std::size_t>(outSize), "v%d.%d.%d", major, minor, revision);
}
