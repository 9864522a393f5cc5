/*
 * Holds one block's parameter changes in queues built up front. Add finds or claims a queue for
 * the parameter and inserts the point by sample offset; the plug-in then reads them back by index.
 * mUsed separates live queues from idle ones, so clearing only resets that count.
 */
#include "tools/host/ParameterChanges.h"

#include <algorithm>

#include "sdk/vst3/helpers/RefCount.h"

namespace vst3host {

using namespace vst3;

// addPoint stops at this capacity, so an insertion stays within the reserved memory. At least one
// point is held.
ParamValueQueue::ParamValueQueue(int maxPoints) : mCapacity(static_cast<size_t>(std::max(maxPoints, 1)))
{
  mPoints.reserve(mCapacity);
}

tresult VST3_CALL ParamValueQueue::queryInterface(const TUID iid, void** obj)
{
  const std::pair<const int8*, void*> table[] = {
    {FUnknown::iid, static_cast<FUnknown*>(this)},
    {IParamValueQueue::iid, static_cast<IParamValueQueue*>(this)},
  };
  return QueryFromTable(this, iid, obj, table);
}

tresult VST3_CALL ParamValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
  if (index < 0 || index >= getPointCount())
    return kResultFalse;
  sampleOffset = mPoints[static_cast<size_t>(index)].mOffset;
  value = mPoints[static_cast<size_t>(index)].mValue;
  return kResultOk;
}

tresult VST3_CALL ParamValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
  // Finds the first point not earlier than the offset, which keeps the queue sorted without a
  // later sort. Adding 32 to offsets 0 and 64 gives index 1.
  auto at = std::lower_bound(mPoints.begin(), mPoints.end(), sampleOffset,
                             [](const Point& p, int32 offset) { return p.mOffset < offset; });
  if (at != mPoints.end() && at->mOffset == sampleOffset)
  {
    at->mValue = value;
  }
  else
  {
    // Checked only for a new offset, so a full queue still accepts a new value at an offset it
    // holds.
    if (mPoints.size() >= mCapacity)
      return kResultFalse;
    at = mPoints.insert(at, Point{sampleOffset, value});
  }
  index = static_cast<int32>(at - mPoints.begin());
  return kResultOk;
}

void ParamValueQueue::Reset(ParamID id)
{
  mId = id;
  mPoints.clear();
}

ParameterChanges::ParameterChanges(int maxQueues, int maxPointsPerQueue)
{
  // Built in place: a copied queue would not keep its reserved points.
  const size_t count = static_cast<size_t>(std::max(maxQueues, 1));
  // The vector does not grow after construction, so queue pointers handed out stay valid as long
  // as this object.
  mQueues.reserve(count);
  for (size_t i = 0; i < count; ++i)
    mQueues.emplace_back(maxPointsPerQueue);
}

tresult VST3_CALL ParameterChanges::queryInterface(const TUID iid, void** obj)
{
  const std::pair<const int8*, void*> table[] = {
    {FUnknown::iid, static_cast<FUnknown*>(this)},
    {IParameterChanges::iid, static_cast<IParameterChanges*>(this)},
  };
  return QueryFromTable(this, iid, obj, table);
}

IParamValueQueue* VST3_CALL ParameterChanges::getParameterData(int32 index)
{
  // Queues from mUsed upward may still hold points of an earlier block, so they are not handed
  // out.
  if (index < 0 || index >= mUsed)
    return nullptr;
  return &mQueues[static_cast<size_t>(index)];
}

IParamValueQueue* VST3_CALL ParameterChanges::addParameterData(const ParamID& id, int32& index)
{
  for (int32 i = 0; i < mUsed; ++i)
  {
    if (mQueues[static_cast<size_t>(i)].getParameterId() == id)
    {
      index = i;
      return &mQueues[static_cast<size_t>(i)];
    }
  }
  if (mUsed >= static_cast<int32>(mQueues.size()))
    return nullptr;
  index = mUsed++;
  // Clearing the list leaves old points in the queues; they are emptied here when a queue is
  // claimed again.
  mQueues[static_cast<size_t>(index)].Reset(id);
  return &mQueues[static_cast<size_t>(index)];
}

bool ParameterChanges::Add(ParamID id, int32 sampleOffset, ParamValue value)
{
  // Receives the queue's index, then the point's; neither is passed on.
  int32 index = 0;
  IParamValueQueue* queue = addParameterData(id, index);
  return queue && queue->addPoint(sampleOffset, value, index) == kResultOk;
}

} // namespace vst3host
