/*
 * Pairs aligned, non-throwing allocation with its matching delete, and grows scratch storage by
 * replacing it.
 */
#include "reverb/SampleMemory.h"

#include <new>

namespace {
constexpr std::align_val_t kSampleAlignment{16};
}

double* AllocateSamples(std::size_t count) {
  if (count == 0 || count > static_cast<std::size_t>(-1) / sizeof(double)) return nullptr;
  return static_cast<double*>(::operator new[](count * sizeof(double), kSampleAlignment, std::nothrow));
}

void FreeSamples(double* samples) {
  if (samples) ::operator delete[](samples, kSampleAlignment);
}

bool SampleArray::Reserve(std::size_t count) {
  if (count <= mCapacity) return true;
  double* grown = AllocateSamples(count);
  if (!grown) return false;
  // The old block goes only once the new one exists; its samples are not carried over.
  FreeSamples(mData);
  mData = grown;
  mCapacity = count;
  return true;
}
