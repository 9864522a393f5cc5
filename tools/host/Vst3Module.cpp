/*
 * Turns a path into an opened VST3 module that holds one factory reference, and takes it apart
 * again in reverse order. Load resolves the path, opens the library, looks up the exports, runs
 * the entry and asks for the factory. A failure after the opening goes through Unload, which copes
 * with a half-done load because mHandle, mEntered and mFactory each mark one step.
 */
#include "tools/host/Vst3Module.h"
#include "tools/host/SharedLibrary.h"

#include <sys/stat.h>


namespace vst3host {

using hostlib::CloseLibrary;
using hostlib::OpenLibrary;
using hostlib::Symbol;

namespace {

// The entry points return a C++ bool and take the library handle on Linux.
#if defined(_WIN32)
using EntryFn = bool (*)();
constexpr const char* kEntryName = "InitDll";
constexpr const char* kExitName = "ExitDll";
#else
using EntryFn = bool (*)(void*);
constexpr const char* kEntryName = "ModuleEntry";
constexpr const char* kExitName = "ModuleExit";
#endif
using ExitFn = bool (*)();

bool IsDirectory(const std::string& path)
{
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == S_IFDIR;
}

} // namespace

std::string Vst3Module::ModuleFile(const std::string& path)
{
  std::string p = path;
  // A trailing separator would leave the name below empty: "/p/Gain.vst3/" has to give "Gain", and
  // so /p/Gain.vst3/Contents/x86_64-linux/Gain.so on Linux. A lone "/" stays as it is.
  while (p.size() > 1 && (p.back() == '/' || p.back() == '\\'))
    p.pop_back();
  if (!IsDirectory(p))
    return p;
  // A bundle: the library inside carries the bundle's name without ".vst3".
  std::string name = p.substr(p.find_last_of("/\\") + 1);
  if (name.size() > 5 && name.compare(name.size() - 5, 5, ".vst3") == 0)
    name.resize(name.size() - 5);
#if defined(_WIN64)
  return p + "\\Contents\\x86_64-win\\" + name + ".vst3";
#elif defined(_WIN32)
  return p + "\\Contents\\x86-win\\" + name + ".vst3";
#else
  return p + "/Contents/x86_64-linux/" + name + ".so";
#endif
}

bool Vst3Module::Load(const std::string& path, std::string& error)
{
  // Loading again first gives up the module held, so its handle is not lost.
  Unload();
  mFile = ModuleFile(path);
  struct stat st{};
  if (stat(mFile.c_str(), &st) != 0)
  {
    error = "no module at " + mFile;
    return false;
  }
  mHandle = OpenLibrary(mFile, error);
  if (!mHandle)
    return false;

  auto getFactory = reinterpret_cast<vst3::GetFactoryProc>(Symbol(mHandle, "GetPluginFactory"));
  auto entry = reinterpret_cast<EntryFn>(Symbol(mHandle, kEntryName));
  if (!getFactory)
  {
    error = mFile + " exports no GetPluginFactory: not a VST3 module";
    Unload();
    return false;
  }
  // The entry is optional: without it mEntered stays false and Unload skips the exit.
  if (entry)
  {
#if defined(_WIN32)
    const bool ok = entry();
#else
    const bool ok = entry(mHandle);
#endif
    if (!ok)
    {
      error = std::string(kEntryName) + " of " + mFile + " failed";
      Unload();
      return false;
    }
    mEntered = true;
  }
  mGetFactory = getFactory;
  mFactory = getFactory();
  if (!mFactory)
  {
    error = "GetPluginFactory of " + mFile + " gave no factory";
    Unload();
    return false;
  }
  return true;
}

void Vst3Module::Unload()
{
  if (mFactory)
  {
    // The release runs code inside the library, so it cannot wait until after CloseLibrary.
    mFactory->release();
    mFactory = nullptr;
  }
  if (mHandle)
  {
    if (mEntered)
    {
      if (auto exit = reinterpret_cast<ExitFn>(Symbol(mHandle, kExitName)))
        exit();
    }
    CloseLibrary(mHandle);
    mHandle = nullptr;
  }
  mGetFactory = nullptr;
  mEntered = false;
}

} // namespace vst3host
