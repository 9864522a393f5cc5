#pragma once
// Reference counting for the objects a module hands its host: one reference
// on creation, deleted by the last Release, and counted while alive for
// ACFCanUnloadNow.
#include <atomic>

#include "sdk/aax/AAX_Exports.h"

template <typename Interface>
class AAX_CUnknown : public Interface
{
public:
  AAX_CUnknown() { AAX_CountObject(1); }
  AAX_CUnknown(const AAX_CUnknown&) = delete;
  AAX_CUnknown& operator=(const AAX_CUnknown&) = delete;
  ~AAX_CUnknown() override { AAX_CountObject(-1); }

  uint32_t AddRef() override { return ++mRefCount; }
  uint32_t Release() override
  {
    uint32_t left = --mRefCount;
    if (left == 0)
      delete this;
    return left;
  }

private:
  std::atomic<uint32_t> mRefCount{1};
};
