/*
 * Two packed structs and two abstract classes let a host enumerate buses, switch them on and move
 * state in and out of a module. The host reads a count for one media type and direction, then asks
 * for each index below it. Field order and the order of virtuals form the binary contract, so
 * changing either breaks modules that are already built.
 */
#pragma once
// The processing side of a plug-in as the host sees it: buses, activation, state.
#include "sdk/vst3/Stream.h"
#include "sdk/vst3/Types.h"

namespace vst3 {

#include "sdk/vst3/PackPush.h"

struct BusInfo
{
  enum BusFlags
  {
    kDefaultActive = 1 << 0,
    kIsControlVoltage = 1 << 1
  };

  MediaType mediaType;
  BusDirection direction;
  int32 channelCount;
  String128 name;
  BusType busType;
  uint32 flags;
};

struct RoutingInfo
{
  MediaType mediaType;
  int32 busIndex;
  int32 channel;
};

#include "sdk/vst3/PackPop.h"

// Three 4-byte fields put name at 12, and its 128 two-byte characters take 256 bytes, so busType
// lands at 268.
static_assert(sizeof(BusInfo) == 276);
static_assert(offsetof(BusInfo, name) == 12);
static_assert(offsetof(BusInfo, busType) == 268);
static_assert(sizeof(RoutingInfo) == 12);

class IPluginBase : public FUnknown
{
public:
  virtual tresult VST3_CALL initialize(FUnknown* context) = 0;
  virtual tresult VST3_CALL terminate() = 0;
  VST3_DECLARE_IID(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
};

class IComponent : public IPluginBase
{
public:
  virtual tresult VST3_CALL getControllerClassId(TUID classId) = 0;
  virtual tresult VST3_CALL setIoMode(IoMode mode) = 0;
  virtual int32 VST3_CALL getBusCount(MediaType type, BusDirection dir) = 0;
  virtual tresult VST3_CALL getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) = 0;
  virtual tresult VST3_CALL getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) = 0;
  virtual tresult VST3_CALL activateBus(MediaType type, BusDirection dir, int32 index, TBool state) = 0;
  virtual tresult VST3_CALL setActive(TBool state) = 0;
  virtual tresult VST3_CALL setState(IBStream* state) = 0;
  virtual tresult VST3_CALL getState(IBStream* state) = 0;
  VST3_DECLARE_IID(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
};

} // namespace vst3
