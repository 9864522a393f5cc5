#include "reverb/CircularBuffer.h"

#include "reverb/SampleMemory.h"

void CircularBuffer::AllocateBuffer(int32_t size) {
  mIndex = 0;
  // A set-up at the same rate keeps the storage: only the silence is new.
  if (!(mAllocated && size == mSize)) {
    Free();
    if (size < 1) return;
    mBuffer = AllocateSamples(static_cast<std::size_t>(size));
    if (!mBuffer) return;
    mSize = size;
    mAllocated = true;
  }
  Silence();
}

void CircularBuffer::Silence() {
  for (int32_t i = 0; i < mSize; ++i) mBuffer[i] = 0.0;
}

void CircularBuffer::Free() {
  if (mAllocated) FreeSamples(mBuffer);
  mBuffer = nullptr;
  mSize = 0;
  mAllocated = false;
}
