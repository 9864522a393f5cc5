#pragma once
// Loads a VST3 module as hosts do: the platform's module entry, then the
// plug-in factory; on unload the factory's reference goes back before the
// module exit runs and the library is closed.
#include <string>

#include "sdk/vst3/Factory.h"

namespace vst3host {

class Vst3Module
{
public:
  Vst3Module() = default;
  ~Vst3Module() { Unload(); }
  Vst3Module(const Vst3Module&) = delete;
  Vst3Module& operator=(const Vst3Module&) = delete;

  // path: a .vst3 bundle folder (Linux: Contents/x86_64-linux/NAME.so inside)
  // or the module file itself. On failure error says why and nothing stays loaded.
  bool Load(const std::string& path, std::string& error);
  void Unload();

  // The factory the module handed out; this object holds that one reference.
  vst3::IPluginFactory* Factory() const { return mFactory; }
  // The module's own GetPluginFactory, for hosts that ask it again.
  vst3::GetFactoryProc FactoryProc() const { return mGetFactory; }
  // Takes over the caller's reference to factory in place of the one held,
  // which the caller has already given back.
  void AdoptFactory(vst3::IPluginFactory* factory) { mFactory = factory; }
  const std::string& File() const { return mFile; }

  // The library file a path names, without touching it.
  static std::string ModuleFile(const std::string& path);

private:
  void* mHandle = nullptr;
  vst3::IPluginFactory* mFactory = nullptr;
  vst3::GetFactoryProc mGetFactory = nullptr;
  bool mEntered = false;
  std::string mFile;
};

} // namespace vst3host
