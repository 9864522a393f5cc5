/*
 * Hides the platform's loader behind an untyped handle, which OpenLibrary returns and Symbol and
 * CloseLibrary take. A failed load gives null and fills in the error text.
 */
#include "tools/host/SharedLibrary.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace hostlib {

void* OpenLibrary(const std::string& file, std::string& error)
{
#if defined(_WIN32)
  HMODULE h = LoadLibraryA(file.c_str());
  if (!h)
    error = "cannot load " + file + " (error " + std::to_string(GetLastError()) + ")";
  return reinterpret_cast<void*>(h);
#else
  // RTLD_NOW resolves undefined symbols at load time, so a missing one fails here; RTLD_LOCAL
  // keeps the library's symbols from libraries loaded later.
  void* h = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h)
  {
    const char* why = dlerror();
    error = std::string("cannot load ") + (why ? why : file.c_str());
  }
  return h;
#endif
}

void* Symbol(void* handle, const char* name)
{
#if defined(_WIN32)
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
#else
  return dlsym(handle, name);
#endif
}

void CloseLibrary(void* handle)
{
#if defined(_WIN32)
  FreeLibrary(static_cast<HMODULE>(handle));
#else
  dlclose(handle);
#endif
}

} // namespace hostlib
