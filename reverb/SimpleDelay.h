#pragma once

#include <cstdint>

#include "reverb/CircularBuffer.h"
#include "reverb/OnePoleFilter.h"

// One line of the network: a two-second buffer whose position cycles through
// 0 .. mDelaySamples, so a value comes back mDelaySamples + 1 ticks after it
// went in, through the high- then the low-absorption section.
class SimpleDelay : public CircularBuffer {
public:
  // Set-up: may allocate. Leaves delay, countdown and filters as they were.
  void Allocate(int sampleRate);
  // Restarts the cycle at position 0; keeps the buffer and the filters.
  void SetDelayMs(double ms);

  // Audio thread. A line without a buffer is silent.
  double Tick(double input) {
    if (!mBuffer) return 0.0;
    const double r = mBuffer[mIndex];
    const double v = mLowAbsorption.Process(mHighAbsorption.Process(r));
    mBuffer[mIndex] = input;
    const int32_t k = mCountdown;
    mCountdown = k - 1;
    if (k != 0) {
      if (++mIndex >= mSize) {
        mIndex = 0;
        OnWrap();
      }
    } else {
      mCountdown = mDelaySamples;
      mIndex = 0;
    }
    return v;
  }

  virtual void OnWrap() {}

  int32_t GetSampleRate() const { return mSampleRate; }
  double GetDelayMs() const { return mDelayMs; }
  double GetBufferMs() const { return mBufferMs; }
  int32_t GetDelaySamples() const { return mDelaySamples; }
  int32_t GetCountdown() const { return mCountdown; }

  // Set by the network's absorption setters; history runs on across set-ups.
  OnePoleFilter mHighAbsorption;
  OnePoleFilter mLowAbsorption;

private:
  int32_t mSampleRate = 44100;
  double mDelayMs = 10.0;
  double mBufferMs = 0.0;
  int32_t mDelaySamples = 0;
  int32_t mCountdown = 0;
};
