/*
 * Loads the module with dlopen and unloads it again; a failed step leaves the factory null, which
 * Loaded reports.
 */
#include "FakeHost.h"

#include <dlfcn.h>

namespace fakehost {

LoadedModule::LoadedModule()
{
  mHandle = dlopen(HALVANE_VST3_MODULE_FILE, RTLD_NOW | RTLD_LOCAL);
  if (!mHandle)
    return;
  auto entry = reinterpret_cast<bool (*)(void*)>(dlsym(mHandle, "ModuleEntry"));
  mExit = reinterpret_cast<bool (*)()>(dlsym(mHandle, "ModuleExit"));
  mGetFactory = reinterpret_cast<GetFactoryProc>(dlsym(mHandle, "GetPluginFactory"));
  if (!entry || !mExit || !mGetFactory || !entry(mHandle))
    return;
  mFactory = mGetFactory();
}

LoadedModule::~LoadedModule()
{
  // The factory's code lives in the library, so it goes before dlclose.
  if (mFactory)
    mFactory->release();
  if (mExit)
    mExit();
  if (mHandle)
    dlclose(mHandle);
}

} // namespace fakehost
