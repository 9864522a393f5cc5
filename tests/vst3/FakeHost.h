#pragma once
// Host-side objects of the fake host: application, stream, parameter
// changes, and the loaded module. Nothing here links the plug-in; every call
// goes through the interfaces of the module that dlopen found.
#include <cstring>
#include <string>
#include <vector>

#include "sdk/vst3/AudioProcessor.h"
#include "sdk/vst3/EditController.h"
#include "sdk/vst3/Factory.h"
#include "sdk/vst3/HostApplication.h"
#include "sdk/vst3/UnitInfo.h"

namespace fakehost {

using namespace vst3;

// Host objects live on the test's stack; their counts are only watched.
template <typename Interface>
class HostObject : public Interface
{
public:
  tresult VST3_CALL queryInterface(const TUID iid, void** obj) override
  {
    if (iidEqual(iid, FUnknown::iid) || iidEqual(iid, Interface::iid))
    {
      *obj = static_cast<Interface*>(this);
      addRef();
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  uint32 VST3_CALL addRef() override { return ++mRefs; }
  uint32 VST3_CALL release() override { return --mRefs; }
  uint32 mRefs = 1;
};

class HostApplication final : public HostObject<IHostApplication>
{
public:
  // A name of 128 characters or more fills the whole field, without a terminator.
  tresult VST3_CALL getName(String128 name) override
  {
    for (std::size_t i = 0; i < 128; ++i)
      name[i] = i < mName.size() ? static_cast<char16>(mName[i]) : 0;
    return kResultOk;
  }
  tresult VST3_CALL createInstance(TUID, TUID, void** obj) override
  {
    *obj = nullptr;
    return kResultFalse;
  }
  std::string mName = "Halvane Fake Host";
};

// A byte stream over memory. A short read either answers kResultFalse (as
// most hosts' streams do) or kResultOk with what was there.
class MemoryStream final : public HostObject<IBStream>
{
public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<unsigned char> bytes) : mBytes(std::move(bytes)) {}

  tresult VST3_CALL read(void* buffer, int32 numBytes, int32* numBytesRead) override
  {
    int32 n = std::max<int32>(0, std::min<int32>(numBytes, static_cast<int32>(mBytes.size()) - mPos));
    if (n > 0)
      std::memcpy(buffer, mBytes.data() + mPos, static_cast<std::size_t>(n));
    mPos += n;
    if (numBytesRead)
      *numBytesRead = n;
    return n == numBytes || mShortReadSucceeds ? kResultOk : kResultFalse;
  }
  tresult VST3_CALL write(void* buffer, int32 numBytes, int32* numBytesWritten) override
  {
    if (mFailWrites || numBytes < 0)
    {
      if (numBytesWritten)
        *numBytesWritten = 0;
      return kResultFalse;
    }
    const auto* p = static_cast<const unsigned char*>(buffer);
    mBytes.insert(mBytes.end(), p, p + numBytes);
    if (numBytesWritten)
      *numBytesWritten = numBytes;
    return kResultOk;
  }
  tresult VST3_CALL seek(int64 pos, int32 mode, int64* result) override
  {
    int64 base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? mPos : static_cast<int64>(mBytes.size());
    if (base + pos < 0 || base + pos > static_cast<int64>(mBytes.size()))
      return kInvalidArgument;
    mPos = static_cast<int32>(base + pos);
    if (result)
      *result = mPos;
    return kResultOk;
  }
  tresult VST3_CALL tell(int64* pos) override
  {
    if (pos)
      *pos = mPos;
    return kResultOk;
  }

  std::vector<unsigned char> mBytes;
  int32 mPos = 0;
  bool mShortReadSucceeds = false;
  bool mFailWrites = false;
};

class ValueQueue final : public HostObject<IParamValueQueue>
{
public:
  ValueQueue(ParamID id, std::vector<double> values) : mId(id), mValues(std::move(values)) {}
  ParamID VST3_CALL getParameterId() override { return mId; }
  int32 VST3_CALL getPointCount() override { return static_cast<int32>(mValues.size()); }
  tresult VST3_CALL getPoint(int32 index, int32& sampleOffset, ParamValue& value) override
  {
    if (index < 0 || index >= getPointCount())
      return kResultFalse;
    sampleOffset = index * 8;
    value = mValues[static_cast<std::size_t>(index)];
    return kResultOk;
  }
  tresult VST3_CALL addPoint(int32, ParamValue, int32&) override { return kResultFalse; }

  ParamID mId;
  std::vector<double> mValues;
};

class ParameterChanges final : public HostObject<IParameterChanges>
{
public:
  void Add(ParamID id, std::vector<double> values) { mQueues.emplace_back(id, std::move(values)); }
  int32 VST3_CALL getParameterCount() override { return static_cast<int32>(mQueues.size()); }
  IParamValueQueue* VST3_CALL getParameterData(int32 index) override
  {
    return index >= 0 && index < getParameterCount() ? &mQueues[static_cast<std::size_t>(index)] : nullptr;
  }
  IParamValueQueue* VST3_CALL addParameterData(const ParamID&, int32&) override { return nullptr; }

  std::vector<ValueQueue> mQueues;
};

// The module as a host loads it: dlopen, ModuleEntry, GetPluginFactory; the
// destructor undoes it in reverse.
class LoadedModule
{
public:
  LoadedModule();
  ~LoadedModule();
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  bool Loaded() const { return mFactory != nullptr; }
  IPluginFactory* Factory() const { return mFactory; }
  GetFactoryProc GetFactory() const { return mGetFactory; }
  // The factory whose last reference the destructor drops.
  void Adopt(IPluginFactory* factory) { mFactory = factory; }

private:
  void* mHandle = nullptr;
  bool (*mExit)() = nullptr;
  GetFactoryProc mGetFactory = nullptr;
  IPluginFactory* mFactory = nullptr;
};

} // namespace fakehost
