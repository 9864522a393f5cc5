#include "sdk/vst3/helpers/PluginFactory.h"

#include "sdk/vst3/helpers/StringConvert.h"

namespace vst3 {
namespace {

// Cuts fixed fields copied from a caller's record, which may lack a terminator.
template <size_t N>
void CopyField(char8 (&dest)[N], const char8 (&src)[N])
{
  char8 tmp[N + 1];
  std::memcpy(tmp, src, N);
  tmp[N] = 0;
  StrCopy8(dest, tmp, N);
}

template <size_t N>
void CopyField(char16 (&dest)[N], const char16 (&src)[N])
{
  char16 tmp[N + 1];
  std::memcpy(tmp, src, sizeof(src));
  tmp[N] = 0;
  StrCopy16(dest, tmp, N);
}

template <size_t N, size_t M>
void WidenField(char16 (&dest)[N], const char8 (&src)[M])
{
  char8 tmp[M + 1];
  std::memcpy(tmp, src, M);
  tmp[M] = 0;
  ConvertToUTF16(tmp, dest, N);
}

template <size_t N, size_t M>
void NarrowField(char8 (&dest)[N], const char16 (&src)[M])
{
  char16 tmp[M + 1];
  std::memcpy(tmp, src, sizeof(src));
  tmp[M] = 0;
  std::memset(dest, 0, N);
  ConvertToUTF8(tmp, dest, N);
}

} // namespace

CPluginFactory::CPluginFactory(const PFactoryInfo& info) : mFactoryInfo{}
{
  CopyField(mFactoryInfo.vendor, info.vendor);
  CopyField(mFactoryInfo.url, info.url);
  CopyField(mFactoryInfo.email, info.email);
  mFactoryInfo.flags = info.flags;
}

CPluginFactory::~CPluginFactory() = default;

bool CPluginFactory::registerClass(const PClassInfo* info, FUnknownCreateFunc createFunc, void* context)
{
  if (!info)
    return false;
  PClassInfo2 info2{};
  std::memcpy(info2.cid, info->cid, sizeof(TUID));
  info2.cardinality = info->cardinality;
  CopyField(info2.category, info->category);
  CopyField(info2.name, info->name);
  return registerClass(&info2, createFunc, context);
}

bool CPluginFactory::registerClass(const PClassInfo2* info, FUnknownCreateFunc createFunc, void* context)
{
  if (!info || !createFunc)
    return false;
  ClassEntry e{};
  std::memcpy(e.info8.cid, info->cid, sizeof(TUID));
  e.info8.cardinality = info->cardinality;
  CopyField(e.info8.category, info->category);
  CopyField(e.info8.name, info->name);
  e.info8.classFlags = info->classFlags;
  CopyField(e.info8.subCategories, info->subCategories);
  CopyField(e.info8.vendor, info->vendor);
  CopyField(e.info8.version, info->version);
  CopyField(e.info8.sdkVersion, info->sdkVersion);

  std::memcpy(e.info16.cid, info->cid, sizeof(TUID));
  e.info16.cardinality = info->cardinality;
  CopyField(e.info16.category, e.info8.category);
  WidenField(e.info16.name, e.info8.name);
  e.info16.classFlags = info->classFlags;
  CopyField(e.info16.subCategories, e.info8.subCategories);
  WidenField(e.info16.vendor, e.info8.vendor);
  WidenField(e.info16.version, e.info8.version);
  WidenField(e.info16.sdkVersion, e.info8.sdkVersion);
  e.createFunc = createFunc;
  e.context = context;
  return addEntry(e);
}

bool CPluginFactory::registerClass(const PClassInfoW* info, FUnknownCreateFunc createFunc, void* context)
{
  if (!info || !createFunc)
    return false;
  ClassEntry e{};
  std::memcpy(e.info16.cid, info->cid, sizeof(TUID));
  e.info16.cardinality = info->cardinality;
  CopyField(e.info16.category, info->category);
  CopyField(e.info16.name, info->name);
  e.info16.classFlags = info->classFlags;
  CopyField(e.info16.subCategories, info->subCategories);
  CopyField(e.info16.vendor, info->vendor);
  CopyField(e.info16.version, info->version);
  CopyField(e.info16.sdkVersion, info->sdkVersion);

  std::memcpy(e.info8.cid, info->cid, sizeof(TUID));
  e.info8.cardinality = info->cardinality;
  CopyField(e.info8.category, e.info16.category);
  NarrowField(e.info8.name, e.info16.name);
  e.info8.classFlags = info->classFlags;
  CopyField(e.info8.subCategories, e.info16.subCategories);
  NarrowField(e.info8.vendor, e.info16.vendor);
  NarrowField(e.info8.version, e.info16.version);
  NarrowField(e.info8.sdkVersion, e.info16.sdkVersion);
  e.createFunc = createFunc;
  e.context = context;
  return addEntry(e);
}

bool CPluginFactory::addEntry(const ClassEntry& entry)
{
  if (isClassRegistered(FUID::FromTUID(entry.info8.cid)))
    return false;
  mClasses.push_back(entry);
  return true;
}

bool CPluginFactory::isClassRegistered(const FUID& cid) const
{
  for (const auto& c : mClasses)
    if (FUID::FromTUID(c.info8.cid) == cid)
      return true;
  return false;
}

const CPluginFactory::ClassEntry* CPluginFactory::entryAt(int32 index) const
{
  if (index < 0 || index >= static_cast<int32>(mClasses.size()))
    return nullptr;
  return &mClasses[static_cast<size_t>(index)];
}

tresult VST3_CALL CPluginFactory::queryInterface(const TUID iid, void** obj)
{
  const std::pair<const int8*, void*> table[] = {
      {FUnknown::iid, static_cast<FUnknown*>(this)},
      {IPluginFactory::iid, static_cast<IPluginFactory*>(this)},
      {IPluginFactory2::iid, static_cast<IPluginFactory2*>(this)},
      {IPluginFactory3::iid, static_cast<IPluginFactory3*>(this)},
  };
  return QueryFromTable(this, iid, obj, table);
}

uint32 VST3_CALL CPluginFactory::addRef() { return mRefCount.Add(); }

uint32 VST3_CALL CPluginFactory::release()
{
  uint32 left = mRefCount.Release();
  if (left == 0)
    delete this;
  return left;
}

tresult VST3_CALL CPluginFactory::getFactoryInfo(PFactoryInfo* info)
{
  if (!info)
    return kInvalidArgument;
  *info = mFactoryInfo;
  return kResultOk;
}

int32 VST3_CALL CPluginFactory::countClasses() { return static_cast<int32>(mClasses.size()); }

tresult VST3_CALL CPluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
  const ClassEntry* e = entryAt(index);
  if (!e || !info)
    return kInvalidArgument;
  *info = PClassInfo{};
  std::memcpy(info->cid, e->info8.cid, sizeof(TUID));
  info->cardinality = e->info8.cardinality;
  std::memcpy(info->category, e->info8.category, sizeof(info->category));
  std::memcpy(info->name, e->info8.name, sizeof(info->name));
  return kResultOk;
}

tresult VST3_CALL CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
  const ClassEntry* e = entryAt(index);
  if (!e || !info)
    return kInvalidArgument;
  *info = e->info8;
  return kResultOk;
}

tresult VST3_CALL CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
  const ClassEntry* e = entryAt(index);
  if (!e || !info)
    return kInvalidArgument;
  *info = e->info16;
  return kResultOk;
}

tresult VST3_CALL CPluginFactory::createInstance(FIDString cid, FIDString iid, void** obj)
{
  if (!obj)
    return kInvalidArgument;
  *obj = nullptr;
  if (!cid || !iid)
    return kInvalidArgument;
  for (const auto& c : mClasses)
  {
    if (!iidEqual(c.info8.cid, cid))
      continue;
    FUnknown* instance = nullptr;
    try
    {
      instance = c.createFunc(c.context);
    }
    catch (...)
    {
      return kInternalError;
    }
    if (!instance)
      return kNoInterface;
    tresult r = instance->queryInterface(iid, obj);
    instance->release();
    if (r != kResultOk)
    {
      *obj = nullptr;
      return kNoInterface;
    }
    return kResultOk;
  }
  return kNoInterface;
}

tresult VST3_CALL CPluginFactory::setHostContext(FUnknown*) { return kNotImplemented; }

} // namespace vst3
