#pragma once

#include <vector>

// The demonstration signal: about four seconds of interleaved stereo with a
// few clicks and a decaying tone burst, the same wherever it is rendered.
struct TestSignal {
  int mSampleRate = 48000;
  int mFrames = 0;
  std::vector<double> mSamples;  // left, right, left, right, ...
};

TestSignal MakeTestSignal(int sampleRate = 48000, double seconds = 4.0);
