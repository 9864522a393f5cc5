#include "reverb/CircularBuffer.h"

#include "reverb/SampleMemory.h"

void CircularBuffer::AllocateBuffer(int32_t size) {
  Free();
  mIndex = 0;
  if (size < 1) return;
  mBuffer = AllocateSamples(static_cast<std::size_t>(size));
  if (!mBuffer) return;
  mSize = size;
  mAllocated = true;
  for (int32_t i = 0; i < size; ++i) mBuffer[i] = 0.0;
}

void CircularBuffer::Free() {
  if (mAllocated) FreeSamples(mBuffer);
  mBuffer = nullptr;
  mSize = 0;
  mAllocated = false;
}
