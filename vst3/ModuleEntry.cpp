// Entry points a host calls around everything else it does with the module.
#include "plug/BuildPlatform.h"
#include "sdk/vst3/Base.h"
#include "vst3/PlugFactory.h"

#if HALVANE_OS_MAC
// A Mac host calls bundleEntry with the module's CFBundle once it has
// loaded it and bundleExit before unloading. The bundle is only recorded:
// the editor finds its images through the bundle identifier.
namespace
{
void* gBundleRef = nullptr;
int gBundleEntries = 0;
} // namespace

VST3_EXPORT bool bundleEntry(void* bundleRef)
{
  if (gBundleEntries++ == 0)
    gBundleRef = bundleRef;
  return InitModule();
}

VST3_EXPORT bool bundleExit()
{
  if (gBundleEntries == 0)
    return false;
  const bool done = DeinitModule();
  if (--gBundleEntries == 0)
    gBundleRef = nullptr;
  return done;
}

// The macOS module built on GNUstep also answers the entry points VST3 hosts
// on this machine call, so they can load it as well.
VST3_EXPORT bool ModuleEntry(void* libraryHandle) { return bundleEntry(libraryHandle); }
VST3_EXPORT bool ModuleExit() { return bundleExit(); }
#else
VST3_EXPORT bool ModuleEntry(void*) { return true; }
VST3_EXPORT bool ModuleExit() { return true; }
#endif
