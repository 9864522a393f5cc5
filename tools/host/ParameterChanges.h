#pragma once
// The host side of per-block automation: a list of value queues, one per
// parameter, filled by the host before a block and read by the plug-in in it.
// Capacity is reserved up front, so that filling and clearing between blocks
// never allocates; a queue or point beyond it is refused.
#include <vector>

#include "sdk/vst3/ParameterChanges.h"

namespace vst3host {

class ParamValueQueue : public vst3::IParamValueQueue
{
public:
  explicit ParamValueQueue(int maxPoints);

  // Owned by its ParameterChanges: references are not counted.
  vst3::tresult VST3_CALL queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::uint32 VST3_CALL addRef() override { return 1; }
  vst3::uint32 VST3_CALL release() override { return 1; }

  vst3::ParamID VST3_CALL getParameterId() override { return mId; }
  vst3::int32 VST3_CALL getPointCount() override { return static_cast<vst3::int32>(mPoints.size()); }
  vst3::tresult VST3_CALL getPoint(vst3::int32 index, vst3::int32& sampleOffset, vst3::ParamValue& value) override;
  // Points stay ordered by offset; a point at an offset already held replaces its value.
  vst3::tresult VST3_CALL addPoint(vst3::int32 sampleOffset, vst3::ParamValue value, vst3::int32& index) override;

  void Reset(vst3::ParamID id);

private:
  struct Point
  {
    vst3::int32 mOffset;
    vst3::ParamValue mValue;
  };
  vst3::ParamID mId = vst3::kNoParamId;
  std::vector<Point> mPoints;
  size_t mCapacity;
};

class ParameterChanges : public vst3::IParameterChanges
{
public:
  explicit ParameterChanges(int maxQueues = 64, int maxPointsPerQueue = 16);

  vst3::tresult VST3_CALL queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::uint32 VST3_CALL addRef() override { return 1; }
  vst3::uint32 VST3_CALL release() override { return 1; }

  vst3::int32 VST3_CALL getParameterCount() override { return mUsed; }
  vst3::IParamValueQueue* VST3_CALL getParameterData(vst3::int32 index) override;
  // The queue already holding id, or a fresh one; null when all are in use.
  vst3::IParamValueQueue* VST3_CALL addParameterData(const vst3::ParamID& id, vst3::int32& index) override;

  // One point, in the host's terms; false when the capacity is exhausted.
  bool Add(vst3::ParamID id, vst3::int32 sampleOffset, vst3::ParamValue value);
  void Clear() { mUsed = 0; }

private:
  std::vector<ParamValueQueue> mQueues;
  vst3::int32 mUsed = 0;
};

} // namespace vst3host
