#pragma once
// The host side of a block's parameter changes: a list of queues, one per
// parameter, each with its points in sample order. Hosts of our own (the
// render tool, the tests) fill one per block and clear it for the next.
// Capacity is reserved up front, so that filling and clearing between blocks
// never allocates; a queue or point beyond it is refused.
#include <vector>

#include "sdk/vst3/ParameterChanges.h"
#include "sdk/vst3/helpers/RefCount.h"

namespace vst3 {

class ParameterChanges;

class ParameterValueQueue final : public IParamValueQueue
{
public:
  ParameterValueQueue(ParameterChanges& owner, int32 maxPoints);

  // The queue lives as long as its list; references go to the list.
  tresult VST3_CALL queryInterface(const TUID iid, void** obj) override;
  uint32 VST3_CALL addRef() override;
  uint32 VST3_CALL release() override;

  ParamID VST3_CALL getParameterId() override { return mId; }
  int32 VST3_CALL getPointCount() override { return static_cast<int32>(mPoints.size()); }
  tresult VST3_CALL getPoint(int32 index, int32& sampleOffset, ParamValue& value) override;
  // Keeps the points in offset order; a point at an offset already taken
  // replaces it. kResultFalse when a new point would pass the capacity.
  tresult VST3_CALL addPoint(int32 sampleOffset, ParamValue value, int32& index) override;

  // Empties the queue and gives it to id.
  void reset(ParamID id);

private:
  struct Point
  {
    int32 mOffset;
    ParamValue mValue;
  };
  ParameterChanges& mOwner;
  ParamID mId = kNoParamId;
  std::vector<Point> mPoints;
  size_t mCapacity;
};

class ParameterChanges : public IParameterChanges
{
public:
  explicit ParameterChanges(int32 maxQueues = 64, int32 maxPointsPerQueue = 16);
  virtual ~ParameterChanges() = default;
  ParameterChanges(const ParameterChanges&) = delete;
  ParameterChanges& operator=(const ParameterChanges&) = delete;

  tresult VST3_CALL queryInterface(const TUID iid, void** obj) override;
  uint32 VST3_CALL addRef() override;
  uint32 VST3_CALL release() override;

  int32 VST3_CALL getParameterCount() override { return mUsed; }
  IParamValueQueue* VST3_CALL getParameterData(int32 index) override;
  // The queue already holding id, or the next free one; null when all are in use.
  IParamValueQueue* VST3_CALL addParameterData(const ParamID& id, int32& index) override;

  // Shorthand for hosts: one point for id at offset; false when the capacity
  // is exhausted.
  bool addChange(ParamID id, ParamValue value, int32 sampleOffset = 0);
  void clear() { mUsed = 0; }

private:
  std::vector<ParameterValueQueue> mQueues;
  int32 mUsed = 0;
  RefCount mRefCount;
};

} // namespace vst3
