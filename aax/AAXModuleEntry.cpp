// The AAX module's own part: the create procedures, and on Windows the
// load-time entry (the module handle for the editor's window class and
// resources, and the processor features).
#include <new>

#include "aax/AAX_CEffectGUI_IFX.h"
#include "aax/IFxAAX.h"
#include "plugin/PlugInstance.h"
#include "plugin/TarvikHalvane.h"

AAX_IEffectParameters* NewEffectParameters()
{
  // host thread
  try
  {
    TarvikHalvane* plug = NewPlugInstance();
    return plug ? static_cast<AAX_CIFxParameters*>(plug) : nullptr;
  }
  catch (...)
  {
    return nullptr;
  }
}

AAX_IEffectGUI* NewEffectGUI() { return new (std::nothrow) AAX_CEffectGUI_IFX(); }

#if defined(_WIN32)
#include "win/CpuFeatures.h"
#include "win/VST3ModuleEntry.h"

HINSTANCE gPluginInstance = nullptr;

namespace
{
const bool gCpuFeaturesDetected = (DetectCpuFeatures(), true);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID)
{
  // loader lock: only the handle is kept
  gPluginInstance = instance;
  return TRUE;
}
#endif
