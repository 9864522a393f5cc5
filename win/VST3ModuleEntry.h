#pragma once

#if defined(_WIN32)
#include <windows.h>

// The module's own instance handle, kept by DllMain on process attach.
extern HINSTANCE gModuleHandle;
// What each editor window takes its class and PNG resources from; set by
// InitDll. A host that never calls it leaves it null, and the editor then
// takes the module it is linked into.
extern HINSTANCE gPluginInstance;
#endif
