#pragma once

#include "plug/BuildPlatform.h"

// The macOS version as a hexadecimal-looking code: "10.9" gives 0x1090,
// "10.10.5" gives 0x10105. 0 for a text that is not a version.
int OSVersionCodeFromText(const char* productVersion);

#if HALVANE_OS_MAC
// Read once per process from the system version file; 0 when unreadable.
int OSVersionCode();
#endif
