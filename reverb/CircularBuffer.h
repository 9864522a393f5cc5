#pragma once

#include <cstdint>

// Sample storage of one delay line with its read/write position.
class CircularBuffer {
public:
  CircularBuffer() = default;
  CircularBuffer(const CircularBuffer&) = delete;
  CircularBuffer& operator=(const CircularBuffer&) = delete;
  ~CircularBuffer() { Free(); }

  int32_t GetSize() const { return mSize; }
  int32_t GetIndex() const { return mIndex; }
  bool IsAllocated() const { return mAllocated; }
  const double* GetBuffer() const { return mBuffer; }
  // Between blocks, or on the audio thread after a fault: no allocation.
  void Silence();

protected:
  // Replaces the storage by size silent samples and puts the position at 0;
  // storage of the same size is kept and silenced. When memory runs out (or
  // size < 1) the buffer is left empty.
  void AllocateBuffer(int32_t size);
  void Free();

  double* mBuffer = nullptr;
  int32_t mSize = 0;
  int32_t mIndex = 0;
  bool mAllocated = false;
};
