/*
 * Holds the list of classes a plug-in offers and creates instances of them for the host. Each
 * registration, whichever record it comes in, ends in addEntry with both an 8-bit and a UTF-16
 * copy, so the info calls only have to copy the matching one. createInstance finds the entry by
 * class id, runs its create function and asks the new object for the wanted interface. The order
 * of registration is the index order the host sees.
 */
#include "sdk/vst3/helpers/PluginFactory.h"

#include <type_traits>

#include "sdk/vst3/helpers/StringConvert.h"

namespace vst3 {
namespace {

// Fixed fields copied from a caller's record, which may lack a terminator:
// cut to the destination, widened or narrowed between 8-bit and UTF-16.
template <typename D, size_t N, typename S, size_t M>
void CopyText(D (&dest)[N], const S (&src)[M])
{
  // One element longer than the source, so that a field filled to its last element still ends in a
  // terminator before the string functions read it.
  S tmp[M + 1];
  std::memcpy(tmp, src, sizeof(src));
  tmp[M] = 0;
  // Chosen at compile time from the two element types, so only the call that fits them is
  // compiled.
  if constexpr (std::is_same_v<D, S> && std::is_same_v<D, char8>)
    StrCopy8(dest, tmp, N);
  else if constexpr (std::is_same_v<D, S>)
    StrCopy16(dest, tmp, N);
  else if constexpr (std::is_same_v<D, char16>)
    ConvertToUTF16(tmp, dest, N);
  else
  {
    // Zeroes the field first, so whatever the converter leaves unwritten after the text holds no
    // stale bytes.
    std::memset(dest, 0, N);
    ConvertToUTF8(tmp, dest, N);
  }
}

// Between the extended record forms (8-bit and Unicode) in either direction.
template <typename Dest, typename Src>
void CopyRecord(Dest& d, const Src& s)
{
  // The id is binary and is copied byte for byte; only the text fields go through CopyText.
  std::memcpy(d.cid, s.cid, sizeof(TUID));
  d.cardinality = s.cardinality;
  CopyText(d.category, s.category);
  CopyText(d.name, s.name);
  d.classFlags = s.classFlags;
  CopyText(d.subCategories, s.subCategories);
  CopyText(d.vendor, s.vendor);
  CopyText(d.version, s.version);
  CopyText(d.sdkVersion, s.sdkVersion);
}

} // namespace

CPluginFactory::CPluginFactory(const PFactoryInfo& info) : mFactoryInfo{}
{
  CopyText(mFactoryInfo.vendor, info.vendor);
  CopyText(mFactoryInfo.url, info.url);
  CopyText(mFactoryInfo.email, info.email);
  mFactoryInfo.flags = info.flags;
}

CPluginFactory::~CPluginFactory() = default;

bool CPluginFactory::registerClass(const PClassInfo* info, FUnknownCreateFunc createFunc, void* context)
{
  if (!info)
    return false;
  // The short record has no flags, vendor, version or subcategories; value initialization leaves
  // these zero or empty.
  PClassInfo2 info2{};
  std::memcpy(info2.cid, info->cid, sizeof(TUID));
  info2.cardinality = info->cardinality;
  CopyText(info2.category, info->category);
  CopyText(info2.name, info->name);
  return registerClass(&info2, createFunc, context);
}

bool CPluginFactory::registerClass(const PClassInfo2* info, FUnknownCreateFunc createFunc, void* context)
{
  if (!info)
    return false;
  ClassEntry e{};
  CopyRecord(e.info8, *info);
  // The second form is made from the stored first one, not from the caller's record, so both carry
  // the text as already cut to size.
  CopyRecord(e.info16, e.info8);
  return addEntry(e, createFunc, context);
}

bool CPluginFactory::registerClass(const PClassInfoW* info, FUnknownCreateFunc createFunc, void* context)
{
  if (!info)
    return false;
  ClassEntry e{};
  CopyRecord(e.info16, *info);
  CopyRecord(e.info8, e.info16);
  return addEntry(e, createFunc, context);
}

bool CPluginFactory::addEntry(ClassEntry entry, FUnknownCreateFunc createFunc, void* context)
{
  // A class needs a create function and an unused id. A second registration under the same id is
  // refused and the first one stays.
  if (!createFunc || isClassRegistered(FUID::FromTUID(entry.info8.cid)))
    return false;
  entry.createFunc = createFunc;
  // The context is only stored and passed back to the create function, so whatever it points to
  // must remain valid for as long as instances can be created.
  entry.context = context;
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

// The pointer is for immediate use: a later registration may grow the vector and move the entries.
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

uint32 VST3_CALL CPluginFactory::release() { return mRefCount.ReleaseOwner(this); }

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
  // The short record is filled field by field from the 8-bit form, as it has no place for the
  // extended fields.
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
    // Both ids arrive as string pointers but are used as raw ids: this one is compared by
    // iidEqual, and iid goes straight to queryInterface.
    if (!iidEqual(c.info8.cid, cid))
      continue;
    FUnknown* instance = nullptr;
    // Keeps an exception from the create function from crossing the interface into the host, which
    // gets an error code instead.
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
    // The create function returns an object with one reference. A successful query adds the
    // caller's, so the count goes 1, 2, 1 and the object stays alive; after a failed query this
    // release drops the last one and the object goes away.
    instance->release();
    // Clears the pointer even if the object wrote to it, so a failure always hands back null.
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
