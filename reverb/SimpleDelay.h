#pragma once

#include <cstdint>

#include "reverb/CircularBuffer.h"
#include "reverb/OnePoleFilter.h"

// One line of the network: a buffer (two seconds unless its owner asks for
// less) whose position cycles through 0 .. mDelaySamples, so a value comes
// back mDelaySamples + 1 ticks after it went in, through the high- then the
// low-absorption section.
class SimpleDelay : public CircularBuffer {
public:
  // Set-up: may allocate. Leaves delay, countdown and filters as they were.
  void Allocate(int sampleRate) { Allocate(sampleRate, 2000.0); }
  void Allocate(int sampleRate, double bufferMs);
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

  // True while the line is a plain delay of GetPeriod() samples: the cycle
  // is whole (position + countdown = delay) and fits the buffer, so the next
  // GetPeriod() ticks read the positions from mIndex on, wrapping once at the
  // period, each written exactly one period before.
  bool IsPlainDelay() const {
    return mBuffer && mCountdown >= 0 && mIndex + mCountdown == mDelaySamples && mDelaySamples < mSize;
  }
  int32_t GetPeriod() const { return mDelaySamples + 1; }
  double* GetSamples() { return mBuffer; }
  // Moves the position on as frames ticks would (frames <= GetPeriod() of a
  // plain delay); the caller has read and written the samples itself.
  void SkipTicks(int32_t frames) {
    if (frames <= mCountdown) {
      mIndex += frames;
      mCountdown -= frames;
    } else {
      mIndex = frames - mCountdown - 1;
      mCountdown = mDelaySamples - mIndex;
    }
  }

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
