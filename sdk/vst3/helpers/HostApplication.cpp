/*
 * Gives plug-ins a reference-counted host object that reports its name and declines to create
 * objects. Both constructors keep up to 128 units of the name; getName decides how many are
 * delivered.
 */
#include "sdk/vst3/helpers/HostApplication.h"

#include "sdk/vst3/helpers/StringConvert.h"

namespace vst3 {

HostApplication::HostApplication(const char* name)
{
  // Room for 128 units and a terminator, one more than the field getName fills.
  char16 wide[129];
  ConvertToUTF16(name, wide, 129);
  mName = wide;
}

HostApplication::HostApplication(const std::u16string& name) : mName(name.substr(0, 128)) {}

tresult VST3_CALL HostApplication::queryInterface(const TUID iid, void** obj)
{
  const std::pair<const int8*, void*> table[] = {
      {FUnknown::iid, static_cast<FUnknown*>(this)},
      {IHostApplication::iid, static_cast<IHostApplication*>(this)},
  };
  return QueryFromTable(this, iid, obj, table);
}

uint32 VST3_CALL HostApplication::addRef() { return mRefCount.Add(); }

uint32 VST3_CALL HostApplication::release() { return mRefCount.ReleaseOwner(this); }

tresult VST3_CALL HostApplication::getName(String128 name)
{
  if (!name)
    return kInvalidArgument;
  // A shorter name takes the normal path even with the switch on, since copy adds no terminator.
  if (mFillsWholeField && mName.size() >= 128)
    mName.copy(name, 128);
  else
    StrCopy16(name, mName.c_str(), 128);
  return kResultOk;
}

tresult VST3_CALL HostApplication::createInstance(TUID, TUID, void** obj)
{
  if (obj)
    *obj = nullptr;
  return kNoInterface;
}

} // namespace vst3
