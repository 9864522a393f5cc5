// Entry points a Linux host calls around everything else it does with the module.
#include "sdk/vst3/Base.h"

VST3_EXPORT bool ModuleEntry(void*) { return true; }
VST3_EXPORT bool ModuleExit() { return true; }
