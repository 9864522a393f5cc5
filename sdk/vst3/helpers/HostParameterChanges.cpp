#include "sdk/vst3/helpers/HostParameterChanges.h"

#include <algorithm>

namespace vst3 {

tresult VST3_CALL ParameterValueQueue::queryInterface(const TUID iid, void** obj)
{
  const std::pair<const int8*, void*> table[] = {
      {FUnknown::iid, static_cast<FUnknown*>(this)},
      {IParamValueQueue::iid, static_cast<IParamValueQueue*>(this)},
  };
  return QueryFromTable(this, iid, obj, table);
}

uint32 VST3_CALL ParameterValueQueue::addRef() { return mOwner.addRef(); }

uint32 VST3_CALL ParameterValueQueue::release() { return mOwner.release(); }

tresult VST3_CALL ParameterValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
  if (index < 0 || index >= getPointCount())
    return kResultFalse;
  sampleOffset = mPoints[static_cast<size_t>(index)].first;
  value = mPoints[static_cast<size_t>(index)].second;
  return kResultOk;
}

tresult VST3_CALL ParameterValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
  auto it = std::lower_bound(mPoints.begin(), mPoints.end(), sampleOffset,
                             [](const auto& p, int32 offset) { return p.first < offset; });
  if (it != mPoints.end() && it->first == sampleOffset)
    it->second = value;
  else
    it = mPoints.insert(it, {sampleOffset, value});
  index = static_cast<int32>(it - mPoints.begin());
  return kResultOk;
}

tresult VST3_CALL ParameterChanges::queryInterface(const TUID iid, void** obj)
{
  const std::pair<const int8*, void*> table[] = {
      {FUnknown::iid, static_cast<FUnknown*>(this)},
      {IParameterChanges::iid, static_cast<IParameterChanges*>(this)},
  };
  return QueryFromTable(this, iid, obj, table);
}

uint32 VST3_CALL ParameterChanges::addRef() { return mRefCount.Add(); }

uint32 VST3_CALL ParameterChanges::release() { return mRefCount.ReleaseOwner(this); }

IParamValueQueue* VST3_CALL ParameterChanges::getParameterData(int32 index)
{
  if (index < 0 || index >= getParameterCount())
    return nullptr;
  return mQueues[static_cast<size_t>(index)].get();
}

IParamValueQueue* VST3_CALL ParameterChanges::addParameterData(const ParamID& id, int32& index)
{
  for (size_t i = 0; i < mQueues.size(); ++i)
  {
    if (mQueues[i]->getParameterId() == id)
    {
      index = static_cast<int32>(i);
      return mQueues[i].get();
    }
  }
  mQueues.push_back(std::make_unique<ParameterValueQueue>(*this, id));
  index = getParameterCount() - 1;
  return mQueues.back().get();
}

void ParameterChanges::addChange(ParamID id, ParamValue value, int32 sampleOffset)
{
  int32 index = 0;
  addParameterData(id, index)->addPoint(sampleOffset, value, index);
}

} // namespace vst3
