#pragma once
// Opens a module file as the platform's loader does (LoadLibraryA, dlopen
// with RTLD_NOW), finds its exports and closes it: the loading that the
// VST3 and AAX test hosts share.
#include <string>

namespace hostlib {

// Null on failure, with error saying why.
void* OpenLibrary(const std::string& file, std::string& error);
void* Symbol(void* handle, const char* name);
void CloseLibrary(void* handle);

} // namespace hostlib
