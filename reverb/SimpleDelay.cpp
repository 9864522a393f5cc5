#include "reverb/SimpleDelay.h"

#include <cmath>
#include <limits>

namespace {

// Halves away from zero; anything beyond int32 counts as no size at all.
int32_t RoundToInt32(double x) {
  const double r = std::round(x);
  if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max())) return 0;
  return static_cast<int32_t>(r);
}

}  // namespace

void SimpleDelay::Allocate(int sampleRate, double bufferMs) {
  mSampleRate = sampleRate;
  mBufferMs = bufferMs;
  AllocateBuffer(RoundToInt32(sampleRate * (bufferMs / 1000.0)));
}

void SimpleDelay::SetDelayMs(double ms) {
  mDelayMs = ms;
  const int32_t d = RoundToInt32(mSampleRate * (ms / 1000.0));
  mDelaySamples = d;
  mCountdown = d;
  mIndex = 0;
}
