#pragma once
// The host side of a block's parameter changes: a list of queues, one per
// parameter, each with its points in sample order. Hosts of our own (the
// render tool, the tests) fill one per block and clear it for the next.
#include <memory>
#include <utility>
#include <vector>

#include "sdk/vst3/ParameterChanges.h"
#include "sdk/vst3/helpers/RefCount.h"

namespace vst3 {

class ParameterChanges;

class ParameterValueQueue final : public IParamValueQueue
{
public:
  ParameterValueQueue(ParameterChanges& owner, ParamID id) : mOwner(owner), mId(id) {}

  // The queue lives as long as its list; references go to the list.
  tresult VST3_CALL queryInterface(const TUID iid, void** obj) override;
  uint32 VST3_CALL addRef() override;
  uint32 VST3_CALL release() override;

  ParamID VST3_CALL getParameterId() override { return mId; }
  int32 VST3_CALL getPointCount() override { return static_cast<int32>(mPoints.size()); }
  tresult VST3_CALL getPoint(int32 index, int32& sampleOffset, ParamValue& value) override;
  // Keeps the points in offset order; a point at an offset already taken replaces it.
  tresult VST3_CALL addPoint(int32 sampleOffset, ParamValue value, int32& index) override;

private:
  ParameterChanges& mOwner;
  ParamID mId;
  std::vector<std::pair<int32, ParamValue>> mPoints;
};

class ParameterChanges : public IParameterChanges
{
public:
  ParameterChanges() = default;
  virtual ~ParameterChanges() = default;
  ParameterChanges(const ParameterChanges&) = delete;
  ParameterChanges& operator=(const ParameterChanges&) = delete;

  tresult VST3_CALL queryInterface(const TUID iid, void** obj) override;
  uint32 VST3_CALL addRef() override;
  uint32 VST3_CALL release() override;

  int32 VST3_CALL getParameterCount() override { return static_cast<int32>(mQueues.size()); }
  IParamValueQueue* VST3_CALL getParameterData(int32 index) override;
  // The parameter's queue, made on its first use.
  IParamValueQueue* VST3_CALL addParameterData(const ParamID& id, int32& index) override;

  // Shorthand for hosts: one point for id at offset.
  void addChange(ParamID id, ParamValue value, int32 sampleOffset = 0);
  void clear() { mQueues.clear(); }

private:
  std::vector<std::unique_ptr<ParameterValueQueue>> mQueues;
  RefCount mRefCount;
};

} // namespace vst3
