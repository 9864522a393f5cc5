#include "win/VST3ModuleEntry.h"

#include "win/CpuFeatures.h"

HINSTANCE gModuleHandle = nullptr;
HINSTANCE gPluginInstance = nullptr;

namespace
{
// Runs with the module's static initialisers, before DllMain and before any
// plug-in object, so that a host that never calls InitDll still gets the
// vector path of the filter loops.
[[maybe_unused]] const bool gCpuFeaturesDetected = (DetectCpuFeatures(), true);
} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
  if (reason == DLL_PROCESS_ATTACH)
    gModuleHandle = module;
  return TRUE;
}

extern "C" bool InitDll()
{
  gPluginInstance = gModuleHandle;
  return true;
}

extern "C" bool ExitDll() { return true; }
