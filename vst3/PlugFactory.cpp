#include "vst3/PlugFactory.h"

#include <mutex>

#include "plugin/TarvikHalvane.h"
#include "sdk/vst3/helpers/PluginFactory.h"
#include "sdk/vst3/helpers/StringConvert.h"

using namespace vst3;

namespace
{
constexpr uint32 kClassWord1 = 0xF2AEE70D;
constexpr uint32 kClassWord2 = 0x00DE4F4E;
constexpr uint32 kMakerCode = 0x546B7672;  // 'Tkvr'
constexpr uint32 kPluginCode = 0x546B6876; // 'Tkhv'

// Constant-initialised, so usable by the first call whatever the load order.
std::mutex gFactoryLock;
CPluginFactory* gFactory = nullptr;

// Clears the module's pointer when the host releases the last reference, so
// that a later GetPluginFactory makes a new factory instead of reusing a dead one.
class ModuleFactory final : public CPluginFactory
{
public:
  using CPluginFactory::CPluginFactory;
  ~ModuleFactory() override
  {
    std::lock_guard<std::mutex> lock(gFactoryLock);
    if (gFactory == this)
      gFactory = nullptr;
  }
};

const PFactoryInfo& FactoryDescription()
{
  static const PFactoryInfo info = [] {
    PFactoryInfo f{};
    StrCopy8(f.vendor, "Tarvik", PFactoryInfo::kNameSize);
    StrCopy8(f.url, "https://www.tarvik.example", PFactoryInfo::kURLSize);
    StrCopy8(f.email, "support@tarvik.example", PFactoryInfo::kEmailSize);
    f.flags = PFactoryInfo::kUnicode;
    return f;
  }();
  return info;
}

const PClassInfo2& ClassDescription()
{
  static const PClassInfo2 info = [] {
    PClassInfo2 c{};
    PluginClassId().ToTUID(c.cid);
    c.cardinality = PClassInfo::kManyInstances;
    StrCopy8(c.category, kVstAudioEffectClass, PClassInfo::kCategorySize);
    StrCopy8(c.name, "TarvikHalvane", PClassInfo::kNameSize);
    c.classFlags = kSimpleModeSupported;
    StrCopy8(c.subCategories, "Fx|Reverb", PClassInfo2::kSubCategoriesSize);
    StrCopy8(c.vendor, "", PClassInfo2::kVendorSize);
    StrCopy8(c.version, "1.1.4", PClassInfo2::kVersionSize);
    StrCopy8(c.sdkVersion, "VST 3.5.2", PClassInfo2::kVersionSize);
    return c;
  }();
  return info;
}
} // namespace

FUID PluginClassId() { return FUID(kClassWord1, kClassWord2, kMakerCode, kPluginCode); }

FUnknown* InstantiateComponent(void*)
{
  try
  {
    TarvikHalvane* plug = NewPlugInstance();
    return static_cast<IAudioProcessor*>(plug);
  }
  catch (...)
  {
    return nullptr;
  }
}

VST3_EXPORT IPluginFactory* VST3_CALL GetPluginFactory()
{
  // Any host thread; two first calls at once make one factory.
  try
  {
    std::lock_guard<std::mutex> lock(gFactoryLock);
    // A factory whose last reference went on another thread is still named
    // here until its destructor gets the lock: it gets a successor instead.
    if (gFactory && gFactory->addRefIfAlive())
      return gFactory;
    auto* factory = new ModuleFactory(FactoryDescription());
    factory->registerClass(&ClassDescription(), InstantiateComponent);
    gFactory = factory;
    return gFactory;
  }
  catch (...)
  {
    return nullptr;
  }
}

#if HALVANE_OS_MAC
bool InitModule() { return true; }
bool DeinitModule() { return true; }
#endif
