#pragma once
// The reference count behind addRef/release of our objects: starts at one, the
// reference its creator hands on.
#include <atomic>

#include "sdk/vst3/Base.h"

namespace vst3 {

class RefCount
{
public:
  uint32 Add() { return mCount.fetch_add(1, std::memory_order_relaxed) + 1; }
  // The caller deletes the object when this returns 0.
  uint32 Release() { return mCount.fetch_sub(1, std::memory_order_acq_rel) - 1; }
  uint32 Count() const { return mCount.load(std::memory_order_relaxed); }
  // Adds a reference unless the count already reached 0: an object whose
  // last reference went is being deleted and must not be handed out again.
  bool AddIfAlive()
  {
    uint32 n = mCount.load(std::memory_order_relaxed);
    while (n != 0)
      if (mCount.compare_exchange_weak(n, n + 1, std::memory_order_acq_rel, std::memory_order_relaxed))
        return true;
    return false;
  }
  // release() of an object that owns itself: the last reference deletes it.
  template <typename Obj>
  uint32 ReleaseOwner(Obj* self)
  {
    uint32 left = Release();
    if (left == 0)
      delete self;
    return left;
  }

private:
  std::atomic<uint32> mCount{1};
};

// Answers iid from a table of (id, interface pointer) pairs; adds a reference on success.
template <typename Obj, size_t N>
tresult QueryFromTable(Obj* self, const TUID iid, void** obj, const std::pair<const int8*, void*> (&table)[N])
{
  if (!obj)
    return kInvalidArgument;
  for (const auto& entry : table)
  {
    if (iidEqual(iid, entry.first))
    {
      *obj = entry.second;
      self->addRef();
      return kResultOk;
    }
  }
  *obj = nullptr;
  return kNoInterface;
}

} // namespace vst3
