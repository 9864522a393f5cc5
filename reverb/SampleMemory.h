#pragma once

#include <cstddef>

// Sample arrays of the engine, 16-byte aligned for the vector loops. Both
// calls may allocate: set-up only, never on the audio thread.
double* AllocateSamples(std::size_t count);  // nullptr when memory runs out
void FreeSamples(double* samples);

// A scratch array that keeps its storage between blocks and grows only when a
// longer block arrives.
class SampleArray {
public:
  SampleArray() = default;
  SampleArray(const SampleArray&) = delete;
  SampleArray& operator=(const SampleArray&) = delete;
  ~SampleArray() { FreeSamples(mData); }

  // Returns false (and keeps the old storage) when memory runs out.
  bool Reserve(std::size_t count);
  // Storage for at least count samples, or nullptr when it cannot grow.
  double* Require(std::size_t count) { return count <= mCapacity ? mData : (Reserve(count) ? mData : nullptr); }
  std::size_t GetCapacity() const { return mCapacity; }

private:
  double* mData = nullptr;
  std::size_t mCapacity = 0;
};
