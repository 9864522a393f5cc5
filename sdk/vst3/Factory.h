/*
 * Describes a module's classes and creates objects from them across the binary boundary. The host
 * calls the exported function to get a factory, asks countClasses, reads the class info for each
 * index, and passes a cid from there to createInstance. Newer factory interfaces extend older ones
 * by single inheritance, so a host can query for the richest one and fall back if it is refused.
 * The info structs are fixed-size buffers that the factory fills in the caller's memory.
 */
#pragma once
// The module's factory: what a host asks first, and how it makes instances.
#include "sdk/vst3/Base.h"

namespace vst3 {

#include "sdk/vst3/PackPush.h"

struct PFactoryInfo
{
  enum FactoryFlags
  {
    kNoFlags = 0,
    kClassesDiscardable = 1 << 0,
    kLicenseCheck = 1 << 1,
    kComponentNonDiscardable = 1 << 3,
    kUnicode = 1 << 4
  };
  enum { kURLSize = 256, kEmailSize = 128, kNameSize = 64 };

  char8 vendor[kNameSize];
  char8 url[kURLSize];
  char8 email[kEmailSize];
  int32 flags;
};

struct PClassInfo
{
  // The largest int32, so in practice it sets no limit on instances.
  enum ClassCardinality { kManyInstances = 0x7FFFFFFF };
  enum { kCategorySize = 32, kNameSize = 64 };

  TUID cid;
  int32 cardinality;
  char8 category[kCategorySize];
  char8 name[kNameSize];
};

// Repeats the PClassInfo fields in the same order, so the first 116 bytes match and the new fields
// come after them.
struct PClassInfo2
{
  enum { kVendorSize = 64, kVersionSize = 64, kSubCategoriesSize = 128 };

  TUID cid;
  int32 cardinality;
  char8 category[PClassInfo::kCategorySize];
  char8 name[PClassInfo::kNameSize];
  uint32 classFlags;
  char8 subCategories[kSubCategoriesSize];
  char8 vendor[kVendorSize];
  char8 version[kVersionSize];
  char8 sdkVersion[kVersionSize];
};

struct PClassInfoW
{
  TUID cid;
  int32 cardinality;
  char8 category[PClassInfo::kCategorySize];
  // Has the same 64 elements as the narrow name, but at two bytes each they take 128 bytes, which
  // moves classFlags from 116 to 180.
  char16 name[PClassInfo::kNameSize];
  uint32 classFlags;
  char8 subCategories[PClassInfo2::kSubCategoriesSize];
  char16 vendor[PClassInfo2::kVendorSize];
  char16 version[PClassInfo2::kVersionSize];
  char16 sdkVersion[PClassInfo2::kVersionSize];
};

#include "sdk/vst3/PackPop.h"

static_assert(sizeof(PFactoryInfo) == 452);
static_assert(offsetof(PFactoryInfo, flags) == 448);
static_assert(sizeof(PClassInfo) == 116);
static_assert(offsetof(PClassInfo, name) == 52);
static_assert(sizeof(PClassInfo2) == 440);
static_assert(offsetof(PClassInfo2, classFlags) == 116);
static_assert(offsetof(PClassInfo2, subCategories) == 120);
static_assert(offsetof(PClassInfo2, sdkVersion) == 376);
static_assert(sizeof(PClassInfoW) == 696);
static_assert(offsetof(PClassInfoW, name) == 52);
static_assert(offsetof(PClassInfoW, classFlags) == 180);
static_assert(offsetof(PClassInfoW, subCategories) == 184);
static_assert(offsetof(PClassInfoW, vendor) == 312);
static_assert(offsetof(PClassInfoW, sdkVersion) == 568);

class IPluginFactory : public FUnknown
{
public:
  virtual tresult VST3_CALL getFactoryInfo(PFactoryInfo* info) = 0;
  virtual int32 VST3_CALL countClasses() = 0;
  virtual tresult VST3_CALL getClassInfo(int32 index, PClassInfo* info) = 0;
  // Both ids are sixteen raw bytes in spite of the string type. They may contain zero bytes, as
  // the id of FUnknown does, so compare them with iidEqual and not with string functions.
  virtual tresult VST3_CALL createInstance(FIDString cid, FIDString iid, void** obj) = 0;
  VST3_DECLARE_IID(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
};

class IPluginFactory2 : public IPluginFactory
{
public:
  virtual tresult VST3_CALL getClassInfo2(int32 index, PClassInfo2* info) = 0;
  VST3_DECLARE_IID(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
};

class IPluginFactory3 : public IPluginFactory2
{
public:
  virtual tresult VST3_CALL getClassInfoUnicode(int32 index, PClassInfoW* info) = 0;
  virtual tresult VST3_CALL setHostContext(FUnknown* context) = 0;
  VST3_DECLARE_IID(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);
};

// The one symbol every module exports by name.
using GetFactoryProc = IPluginFactory*(VST3_CALL*)();

inline constexpr const char* kVstAudioEffectClass = "Audio Module Class";
// At 26 characters plus the terminator this fits the 32-byte category field.
inline constexpr const char* kVstComponentControllerClass = "Component Controller Class";

// Class flags of PClassInfo2 for components.
enum ComponentFlags
{
  kDistributable = 1 << 0,
  kSimpleModeSupported = 1 << 1
};

} // namespace vst3
