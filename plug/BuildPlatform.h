#pragma once

// The build's one platform switch for what the macOS and Windows builds do
// differently. HALVANE_MAC is the macOS build compiled against GNUstep on a
// machine without Apple's SDK; it takes every macOS constant.
#if defined(__APPLE__) || defined(HALVANE_MAC)
#define HALVANE_OS_MAC 1
#else
#define HALVANE_OS_MAC 0
#endif
