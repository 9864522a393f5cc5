/*
 * Implements the list of queues through which a host passes a block's parameter changes. addChange
 * gets the id's queue from addParameterData and places the value with addPoint; the reader walks
 * the same data through getParameterData and getPoint. Memory is taken in the constructors, and
 * clearing the list only resets its used count, so a queue is emptied when it is next handed out.
 */
#include "sdk/vst3/helpers/HostParameterChanges.h"

#include <algorithm>

namespace vst3 {

ParameterValueQueue::ParameterValueQueue(ParameterChanges& owner, int32 maxPoints)
    : mOwner(owner), mCapacity(static_cast<size_t>(std::max<int32>(maxPoints, 1)))
{
  mPoints.reserve(mCapacity);
}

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
  sampleOffset = mPoints[static_cast<size_t>(index)].mOffset;
  value = mPoints[static_cast<size_t>(index)].mValue;
  return kResultOk;
}

tresult VST3_CALL ParameterValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
  // Finds the first point at or after the offset, which is both the place of a possible duplicate
  // and the insertion place that keeps the order.
  auto it = std::lower_bound(mPoints.begin(), mPoints.end(), sampleOffset,
                             [](const Point& p, int32 offset) { return p.mOffset < offset; });
  if (it != mPoints.end() && it->mOffset == sampleOffset)
  {
    it->mValue = value;
  }
  else
  {
    // Only new offsets count against the capacity. With room for two and points at 0 and 64,
    // offset 32 is refused, while 64 still gets its new value.
    if (mPoints.size() >= mCapacity)
      return kResultFalse;
    it = mPoints.insert(it, Point{sampleOffset, value});
  }
  index = static_cast<int32>(it - mPoints.begin());
  return kResultOk;
}

void ParameterValueQueue::reset(ParamID id)
{
  mId = id;
  // Clearing a vector keeps its memory, so refilling up to the capacity does not allocate.
  mPoints.clear();
}

ParameterChanges::ParameterChanges(int32 maxQueues, int32 maxPointsPerQueue)
{
  // Built in place: a copied queue would not keep its reserved points.
  const size_t count = static_cast<size_t>(std::max<int32>(maxQueues, 1));
  // The vector is never resized after construction, so queue pointers handed out stay valid as
  // long as the list.
  mQueues.reserve(count);
  for (size_t i = 0; i < count; ++i)
    mQueues.emplace_back(*this, maxPointsPerQueue);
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
  // clear leaves old points in place, so a reused queue must be emptied here or it would bring
  // along those of an earlier block.
  mQueues[static_cast<size_t>(index)].reset(id);
  return &mQueues[static_cast<size_t>(index)];
}

bool ParameterChanges::addChange(ParamID id, ParamValue value, int32 sampleOffset)
{
  int32 index = 0;
  IParamValueQueue* queue = addParameterData(id, index);
  // The queue index is overwritten with the point index; neither is reported. A newly taken queue
  // has room for at least one point, so a refusal never leaves an empty queue behind.
  return queue && queue->addPoint(sampleOffset, value, index) == kResultOk;
}

} // namespace vst3
