#include "tools/TestSignal.h"
#include "tools/TestSignalC.h"

#include <algorithm>
#include <cmath>

TestSignal MakeTestSignal(int sampleRate, double seconds) {
  TestSignal s;
  s.mSampleRate = sampleRate;
  s.mFrames = static_cast<int>(std::lround(seconds * sampleRate));
  s.mSamples.assign(2 * static_cast<size_t>(s.mFrames), 0.0);
  const double rate = sampleRate;
  auto frameAt = [&](double t) { return static_cast<int>(std::lround(t * rate)); };

  // Clicks: left, right, both; short enough to show the room's first echoes.
  struct Click { double at; double left; double right; };
  for (const Click c : {Click{0.10, 0.8, 0.0}, Click{0.45, 0.0, 0.8}, Click{0.80, 0.7, 0.7}}) {
    const int f = frameAt(c.at);
    if (f + 1 >= s.mFrames) continue;
    s.mSamples[2 * f] = c.left;
    s.mSamples[2 * f + 1] = c.right;
    s.mSamples[2 * (f + 1)] = -0.5 * c.left;
    s.mSamples[2 * (f + 1) + 1] = -0.5 * c.right;
  }

  // A 440 Hz burst with its octave, 10 ms attack and a 0.25 s decay, slightly
  // wider on the right so that the width stage has a side signal to work on.
  const double pi = 3.141592653589793;
  const int start = frameAt(1.2);
  const int end = std::min(s.mFrames, frameAt(2.4));
  for (int f = start; f < end; ++f) {
    const double t = (f - start) / rate;
    const double envelope = std::min(1.0, t / 0.01) * std::exp(-t / 0.25);
    const double tone = std::sin(2 * pi * 440 * t) + 0.3 * std::sin(2 * pi * 880 * t);
    s.mSamples[2 * f] += 0.4 * envelope * tone;
    s.mSamples[2 * f + 1] += 0.4 * envelope * (std::sin(2 * pi * 440 * t + 0.3) + 0.3 * std::sin(2 * pi * 880 * t));
  }
  return s;
}

extern "C" int HalvaneTestSignal(int sampleRate, double seconds, double* out, int maxFrames)
{
  const TestSignal s = MakeTestSignal(sampleRate, seconds);
  if (out)
    std::copy_n(s.mSamples.begin(), 2 * static_cast<size_t>(std::min(s.mFrames, std::max(maxFrames, 0))), out);
  return s.mFrames;
}
